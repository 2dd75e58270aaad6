// The base of the device interfaces' floating windows. The portable
// interface model makes its window hidden, stores itself in it, shows it and
// asks it to refresh; the window never closes on Enter, and its close box
// (or Escape) only asks the model to hide it: the window lives as long as
// the model.
#pragma once

#include "CWinFloatingDlg.h"

class ZIVAInterface;
class ZIVASource;

class CWinDUDInterfaceDlg : public CWinFloatingDlg
{
public:
    // Controls of the one-site templates.
    static constexpr int kSiteButtonID = 1425;
    static constexpr int kSiteGroupID = 2633;
    static constexpr int kSiteNameID = 2337;
    static constexpr int kSiteValueID = 2454;
    static constexpr int kVersionTextID = 2163;
    static constexpr int kCatalogueID = 2195;

    explicit CWinDUDInterfaceDlg(int templateID);
    ~CWinDUDInterfaceDlg() override;

    // The portable model, not owned; null until the model stores itself.
    ZIVAInterface* GetInterface() const { return mInterface; }
    void SetInterface(ZIVAInterface* anInterface) { mInterface = anInterface; }

    // The set-up each show runs. Nothing in the base.
    virtual void InitDUDControls();
    // Refreshes the controls from the device source. Nothing in the base.
    virtual void UpdateControls();
    // The site buttons take their sensors again, then the controls refresh.
    virtual void UpdateSiteButtons();
    void UpdateControlsIfVisible();

protected:
    // The model's source, asserted to exist; null only after a failed check.
    ZIVASource* AssertedSource(const char* function) const;
    // What the one-site windows share: the site button is offered while
    // nothing collects, Identify also needs the source's port, and the
    // version line is filled in. Without a controller nothing changes.
    // Answers whether the controls are offered (nothing collects).
    bool UpdateOneSiteControls();
    // The close box and Escape.
    void reject() override;

    ZIVAInterface* mInterface = nullptr;
};
