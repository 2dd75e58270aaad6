// Matching the sensors the controller carries (usually a document's) with
// what the connected interfaces identify.
#include "ZIVACommon.h"

#include "GApplicationBrain.h"
#include "GPortRef.h"
#include "GUtils.h"
#include "SSensorRecord.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"
#include "ZIVASource.h"

#include <algorithm>

namespace
{
// Weights that ScoreSourcePair adds up. One sensor matched on its own channel (23) outweighs the
// only-interface and display-name bonuses together (13), so identified sensors count for more than
// circumstantial evidence.
const int kScoreOnlyOnlineOfType = 3;
const int kScoreSameDisplayName = 10;
const int kScoreSameChannel = 23;
const int kScoreOtherChannel = 14;
const int kScoreChannelTaken = -11;

// Null when there is no application brain, so callers check the result before using it.
ZIVABrain* Controller()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetDUDBrainPtr() : nullptr;
}

std::vector<ZIVASensor*> SensorsOf(const ZIVABrain& controller, int sourceID)
{
    std::vector<ZIVASensor*> sensors;
    controller.GetSensorPtrVector(sensors, 0, sourceID);
    return sensors;
}

// All three fields must agree. The same sensor reported with another auto-ID value is a different
// entry and survives the removal of duplicates in IdentifySensorConflicts.
bool SameEntry(const SAutoIDValue& a, const SAutoIDValue& b)
{
    return a.channel == b.channel && a.autoIDValue == b.autoIDValue && a.sensorIDName == b.sensorIDName;
}

// A set-up sensor nothing else accounts for, to go where the pairing of its
// source puts it (or stay where it is).
SSensorMatch UnmatchedSetupSensor(const ZIVASensor& sensor)
{
    SSensorMatch match;
    match.documentSourceID = sensor.GetSourceID();
    match.documentChannel = sensor.GetChannelIndex();
    match.documentSensorIDName = sensor.GetIDName();
    // Status 1 keeps these records out of the matched-sensor bonus in ScoreSourcePair, which
    // counts status 0 only.
    match.status = 1;
    return match;
}
} // namespace

int ZIVACommon::FindSensorMatch(const std::vector<SSensorMatch>& matches, int channel, int sourceID,
                                bool byOnlinePosition, bool strict)
{
    for (std::size_t i = 0; i < matches.size(); ++i)
    {
        const SSensorMatch& match = matches[i];
        // Without strict, this test comes before the position test for each record, so an earlier
        // record with a nonzero status is returned even when a later one sits exactly on the
        // channel.
        if (!strict && match.status != 0)
            return static_cast<int>(i);
        const bool here = byOnlinePosition
                              ? match.onlineChannel == channel && match.onlineSourceID == sourceID
                              : match.documentChannel == channel && match.documentSourceID == sourceID;
        if (here)
            return static_cast<int>(i);
    }
    return -1;
}

bool ZIVACommon::MatchChannelSensor(const SAutoIDValue* entry, const ZIVASensor* setupSensor,
                                    bool useSubFamily, bool useFamily, SSensorMatch* match)
{
    if (!GUtils::Assert(entry && setupSensor && match, __FILE__, "ZIVACommon::MatchChannelSensor", __LINE__))
        return false;
    // An equal name settles the match without consulting the catalogue, so it also works for names
    // the catalogue does not know.
    bool matched = setupSensor->GetIDName() == entry->sensorIDName;
    bool keepSetupName = false;
    if (!matched && (useSubFamily || useFamily))
    {
        // A name the catalogue does not know leaves its record fresh: no
        // family, so no match.
        SSensorRecord setupRecord;
        SSensorRecord entryRecord;
        ZIVASensorMap::FindSensorRecordByName(setupSensor->GetIDName(), &setupRecord);
        ZIVASensorMap::FindSensorRecordByName(entry->sensorIDName, &entryRecord);
        // When both flags are set, the sub-family alone decides and the family is not tried. Empty
        // families are excluded because two unknown names would otherwise match each other.
        if (useSubFamily)
            matched = !setupRecord.sensorSubFamily.empty() &&
                      setupRecord.sensorSubFamily == entryRecord.sensorSubFamily;
        else
            matched =
                !setupRecord.sensorFamily.empty() && setupRecord.sensorFamily == entryRecord.sensorFamily;
        // Applies to sub-family matches as well. With equal base auto-IDs the detected value
        // cannot tell the two sensors apart, so the set-up name stands; with different ones the
        // detected name is taken.
        keepSetupName = matched && setupRecord.baseAutoID == entryRecord.baseAutoID;
    }
    if (!matched)
        return false;
    // The record is written only from here on, so a failed comparison leaves the caller's record
    // as it was.
    match->documentChannel = setupSensor->GetChannelIndex();
    match->documentSourceID = setupSensor->GetSourceID();
    match->onlineChannel = entry->channel;
    // The entry does not know its source, so this is only a provisional value. The caller has to
    // replace it with the ID of the interface the entry came from.
    match->onlineSourceID = setupSensor->GetSourceID();
    match->documentSensorIDName = setupSensor->GetIDName();
    match->sensorIDName = keepSetupName ? setupSensor->GetIDName() : entry->sensorIDName;
    match->autoIDValue = entry->autoIDValue;
    return true;
}

void ZIVACommon::IdentifySensorConflicts(const std::vector<SSourceAutoIDValues>* autoIDs,
                                         const std::vector<SSourceAutoIDValues>* allChannels,
                                         std::vector<SSensorMatch>* matches)
{
    const char* const function = "ZIVACommon::IdentifySensorConflicts";
    ZIVABrain* controller = Controller();
    if (!GUtils::Assert(autoIDs && matches && controller, __FILE__, function, __LINE__))
        return;
    // The list is emptied before the two identification lists are compared in size, so a mismatch
    // there returns an empty list, whereas a missing argument or controller leaves the old
    // contents.
    matches->clear();
    std::vector<int> onlineIDs;
    std::vector<int> sourceIDs;
    controller->GetOnlineDUDSourceIDs(onlineIDs, 0);
    controller->GetDUDSourceIDs(sourceIDs, 0);
    if (!GUtils::Assert(allChannels && allChannels->size() == autoIDs->size(), __FILE__, function, __LINE__))
        return;
    // Position i of the lists belongs to the i-th online source.
    const std::size_t onlineCount = std::min(onlineIDs.size(), autoIDs->size());

    // What the forced identification reports beyond the ordinary one.
    std::vector<SSourceAutoIDValues> extra = *allChannels;
    // Indexing autoIDs with the position in extra relies on the equal sizes checked above. What
    // remains are sensors that only the forced identification reported; they are used in scope 3
    // below.
    for (std::size_t i = 0; i < extra.size(); ++i)
        std::erase_if(extra[i],
                      [&](const SAutoIDValue& value)
                      {
                          return std::any_of((*autoIDs)[i].begin(), (*autoIDs)[i].end(),
                                             [&](const SAutoIDValue& other)
                                             { return SameEntry(value, other); });
                      });

    // The level loop encloses the scope loop, so a better kind of match beats a nearer one: an
    // equal name on a different interface is taken before a sub-family match on the sensor's own
    // source. The scopes widen from the own source (0) to others of the same type (1), to any
    // online source (2) and to the extra forced results of any online source (3). Changing the
    // nesting would change which sensor claims a channel.
    for (int pass = 0; pass < 4; ++pass)
        for (int level = 0; level <= 2; ++level)
            for (int scope = 0; scope <= 3; ++scope)
                for (int setupSourceID : sourceIDs)
                {
                    ZIVASource* setupSource = controller->GetSourceByID(setupSourceID, false);
                    for (ZIVASensor* sensor : SensorsOf(*controller, setupSourceID))
                    {
                        // Matches stay in the list across the loops, so a set-up position that is
                        // already placed is not matched a second time at a weaker level.
                        if (FindSensorMatch(*matches, sensor->GetChannelIndex(), setupSourceID, false,
                                            true) != -1)
                            continue;
                        for (std::size_t i = 0; i < onlineCount; ++i)
                        {
                            const int onlineID = onlineIDs[i];
                            ZIVASource* online = controller->GetSourceByID(onlineID, false);
                            // A source that cannot be found ends the whole identification; the
                            // matches made so far stay in the list, without the later steps.
                            if (!GUtils::Assert(setupSource && online, __FILE__, function, __LINE__))
                                return;
                            const bool candidate =
                                scope == 0 ? onlineID == setupSourceID
                                : scope == 1
                                    ? online->GetType() == setupSource->GetType() && onlineID != setupSourceID
                                    : true;
                            if (!candidate)
                                continue;
                            // A source with a port counts as connected. Its sensors may only match
                            // an entry on their own channel, while those of an offline source may
                            // move to another channel.
                            const bool setupOnline =
                                setupSource->GetPortRef().GetPortType() != GPortRef::kNoPort;
                            const SSourceAutoIDValues& entries = scope < 3 ? (*autoIDs)[i] : extra[i];
                            bool matched = false;
                            for (const SAutoIDValue& entry : entries)
                            {
                                if (setupOnline && entry.channel != sensor->GetChannelIndex())
                                    continue;
                                // The last test keeps an online channel from being claimed twice:
                                // once a set-up sensor has taken channel 1 of an interface, the
                                // next one has to look at other channels. Entries without a name,
                                // or for a sensor the interface type does not support, are passed
                                // over.
                                if (entry.sensorIDName.empty() ||
                                    !ZIVASensorMap::IsSensorSupportedOnInterface(entry.sensorIDName,
                                                                                 online->GetType()) ||
                                    FindSensorMatch(*matches, entry.channel, onlineID, true, true) != -1)
                                    continue;
                                SSensorMatch match;
                                if (MatchChannelSensor(&entry, sensor, level == 1, level == 2, &match))
                                {
                                    // Needed for the claim test above, which looks records up by
                                    // online source. For a match on a different interface,
                                    // MatchChannelSensor has left the set-up source's ID here.
                                    match.onlineSourceID = onlineID;
                                    matches->push_back(match);
                                    matched = true;
                                    break;
                                }
                            }
                            // A sensor of a connected interface is compared
                            // with one candidate only.
                            if (matched || setupOnline)
                                break;
                        }
                    }
                }

    // Has to follow the matching loops, since any channel still unclaimed now holds a sensor the
    // set-up does not account for. Only the ordinary results are used; leftovers of the forced
    // identification add no records.
    for (std::size_t i = 0; i < onlineCount; ++i)
        for (const SAutoIDValue& entry : (*autoIDs)[i])
            if (!entry.sensorIDName.empty() &&
                FindSensorMatch(*matches, entry.channel, onlineIDs[i], true, true) == -1)
            {
                SSensorMatch match;
                match.onlineSourceID = onlineIDs[i];
                match.onlineChannel = entry.channel;
                match.sensorIDName = entry.sensorIDName;
                match.autoIDValue = entry.autoIDValue;
                match.status = 2;
                matches->push_back(match);
            }

    TraceMatches(L"Current matches (after matching autoID sensors):", *matches);
    // Runs after the sensor matches because their records feed the scores of the source pairs, and
    // before the loop below so that sensors carried to a paired interface are no longer treated as
    // unmatched.
    IdentifyMatchingSources(matches);
    TraceMatches(L"Current matches (after matching sources):", *matches);

    for (ZIVASensor* sensor : SensorsOf(*controller, 0))
    {
        if (FindSensorMatch(*matches, sensor->GetChannelIndex(), sensor->GetSourceID(), false, true) != -1)
            continue;
        SSensorMatch match = UnmatchedSetupSensor(*sensor);
        // Looks for a record whose online target is the place this sensor occupies. If a different
        // sensor was detected on channel 1 of its source, that record is found, and both records
        // are flagged so that each shows the conflict.
        const int target =
            FindSensorMatch(*matches, sensor->GetChannelIndex(), sensor->GetSourceID(), true, true);
        if (target == -1)
            match.representativeIDName = ZIVASensorMap::GetRepresentativeIDName(sensor->GetIDName());
        else
        {
            // The target is kept as an index and changed before the push_back below, which may
            // move the list's elements.
            match.targetHoldsSetupSensor = true;
            (*matches)[static_cast<std::size_t>(target)].targetDisplacesSetupSensor = true;
        }
        matches->push_back(match);
    }
}

void ZIVACommon::TraceMatches(const std::wstring& heading, const std::vector<SSensorMatch>& matches)
{
    std::wstring text = heading;
    for (const SSensorMatch& match : matches)
        text += L"Matched channel spec: " + std::to_wstring(match.documentChannel) + L" on source: " +
                std::to_wstring(match.documentSourceID) + L"\n with autoID: " +
                std::to_wstring(match.onlineChannel) + L" on source: " +
                std::to_wstring(match.onlineSourceID) + L"\n sensor: " + match.sensorIDName + L"\n";
    GUtils::Trace(text, __FILE__, "ZIVACommon::IdentifySensorConflicts", __LINE__);
}

// Worked example: the only interface of the type (3) with the same display name (10), one sensor
// matched on its own channel (23), and another whose channel there is held by a different source's
// sensor (-11) score 25. Without any of this the score is 0, which is not enough for a pair.
int ZIVACommon::ScoreSourcePair(const std::vector<SSensorMatch>& matches, int offlineID, int onlineID)
{
    ZIVABrain* controller = Controller();
    ZIVASource* offline = controller ? controller->GetSourceByID(offlineID, false) : nullptr;
    ZIVASource* online = controller ? controller->GetSourceByID(onlineID, false) : nullptr;
    if (!GUtils::Assert(offline && online, __FILE__, "ZIVACommon::IdentifyMatchingSources", __LINE__))
        return 0;
    int score = 0;
    std::vector<int> onlineOfType;
    // Counts online sources of the offline source's type, so the bonus goes to a pair that has no
    // rival interface; with two such interfaces neither gets it.
    controller->GetOnlineDUDSourceIDs(onlineOfType, offline->GetType());
    if (onlineOfType.size() == 1)
        score += kScoreOnlyOnlineOfType;
    if (offline->GetPortRef().GetDisplayName() == online->GetPortRef().GetDisplayName())
        score += kScoreSameDisplayName;
    for (const SSensorMatch& match : matches)
        if (match.status == 0 && match.documentSourceID == offlineID && match.onlineSourceID == onlineID)
            score += match.documentChannel == match.onlineChannel ? kScoreSameChannel : kScoreOtherChannel;
    // A sensor's own match is no reason against the pair: only a channel
    // that another record takes counts.
    for (const ZIVASensor* sensor : SensorsOf(*controller, offlineID))
    {
        // The target is looked up by the sensor's own channel number on the interface, as that is
        // where IdentifyMatchingSources would carry it.
        const int target = FindSensorMatch(matches, sensor->GetChannelIndex(), onlineID, true, true);
        if (target != -1 && matches[static_cast<std::size_t>(target)].documentSourceID != offlineID)
            score += kScoreChannelTaken;
    }
    return score;
}

void ZIVACommon::IdentifyMatchingSources(std::vector<SSensorMatch>* matches)
{
    const char* const function = "ZIVACommon::IdentifyMatchingSources";
    ZIVABrain* controller = Controller();
    if (!GUtils::Assert(matches && controller, __FILE__, function, __LINE__))
        return;
    // Scores are worked out once for all pairs before any pairing. Records added while pairing do
    // not change them.
    std::vector<SSourceMatchScore> scores;
    std::vector<int> offlineIDs;
    controller->GetOfflineDUDSourceIDs(offlineIDs, 0);
    for (int offlineID : offlineIDs)
    {
        ZIVASource* offline = controller->GetSourceByID(offlineID, false);
        if (!GUtils::Assert(offline != nullptr, __FILE__, function, __LINE__))
            return;
        std::vector<int> onlineIDs;
        controller->GetOnlineDUDSourceIDs(onlineIDs, offline->GetType());
        for (int onlineID : onlineIDs)
            AddMatchScoreForSource(&scores, offlineID, onlineID,
                                   ScoreSourcePair(*matches, offlineID, onlineID));
    }

    int offlineID = 0;
    int onlineID = 0;
    // Greedy choice: the best pair is settled first and takes both its sources out of the running.
    // With scores of 36 for 1-3, 20 for 2-3 and 10 for 1-4, sources 1 and 3 are paired and 2 stays
    // without a partner, as every other entry names 1 or 3.
    while (GetBestMatchingSourcePair(&scores, &offlineID, &onlineID))
    {
        if (!GUtils::Assert(offlineID != 0 && onlineID != 0, __FILE__, function, __LINE__))
            return;
        for (const ZIVASensor* sensor : SensorsOf(*controller, offlineID))
        {
            const int channel = sensor->GetChannelIndex();
            // Sensors that already have a record are left alone, and a channel of the interface
            // that is already a target is not given away twice. A sensor skipped for the second
            // reason gets its record later, in IdentifySensorConflicts.
            if (FindSensorMatch(*matches, channel, offlineID, false, true) != -1 ||
                FindSensorMatch(*matches, channel, onlineID, true, true) != -1)
                continue;
            // The record keeps status 1 although it now has an online target: the sensor was
            // carried over with its source, not identified there.
            SSensorMatch match = UnmatchedSetupSensor(*sensor);
            match.onlineSourceID = onlineID;
            match.onlineChannel = channel;
            match.representativeIDName = ZIVASensorMap::GetRepresentativeIDName(sensor->GetIDName());
            matches->push_back(match);
        }
        // Both removals are needed. They keep each source in at most one pair, and they end the
        // loop, since the winning entry would otherwise be found again.
        RemoveMatchesWithSourceID(&scores, offlineID);
        RemoveMatchesWithSourceID(&scores, onlineID);
    }
}

void ZIVACommon::FixSourcesWithChangableSensors(std::vector<SSourceAutoIDValues>* autoIDs)
{
    const char* const function = "ZIVACommon::FixSourcesWithChangableSensors";
    ZIVABrain* controller = Controller();
    if (!GUtils::Assert(autoIDs && controller, __FILE__, function, __LINE__))
        return;
    // This list gives the positions in autoIDs, so it has to hold the online sources in the same
    // order as the identification results.
    std::vector<int> allOnline;
    controller->GetOnlineDUDSourceIDs(allOnline, 0);
    for (const int type : {41, 38, 39})
    {
        std::vector<int> onlineIDs;
        std::vector<int> offlineIDs;
        controller->GetOnlineDUDSourceIDs(onlineIDs, type);
        controller->GetOfflineDUDSourceIDs(offlineIDs, type);
        // These checks only report a missing source; the search for a partner below skips an
        // online one that is not found.
        for (int id : onlineIDs)
            GUtils::Assert(controller->GetSourceByID(id, false) != nullptr, __FILE__, function, __LINE__);
        for (int id : offlineIDs)
            GUtils::Assert(controller->GetSourceByID(id, false) != nullptr, __FILE__, function, __LINE__);
        // Partners are assigned only when the counts agree. Two online sources and one offline
        // source of a type leave the identification results untouched.
        if (onlineIDs.empty() || onlineIDs.size() != offlineIDs.size())
            continue;
        for (std::size_t i = 0; i < offlineIDs.size(); ++i)
        {
            // The partner is the online source of the type whose running
            // count equals the offline source's position, else the last.
            int partner = -1;
            int last = -1;
            int count = 0;
            for (std::size_t j = 0; j < allOnline.size(); ++j)
            {
                const ZIVASource* source = controller->GetSourceByID(allOnline[j], false);
                if (!source || source->GetType() != type)
                    continue;
                ++count;
                last = static_cast<int>(j);
                // The running count starts at 1 and the offline position at 0, so position 0 finds
                // no equal count and takes the last source. With three of a type, positions 0, 1
                // and 2 get the third, first and second online source, so no partner is used
                // twice.
                if (partner == -1 && count == static_cast<int>(i))
                    partner = static_cast<int>(j);
            }
            if (partner == -1)
                partner = last;
            // The partner indexes the caller's list, which may be shorter than the list of online
            // sources. Returning here keeps the replacements already made for earlier partners.
            if (!GUtils::Assert(partner >= 0 && static_cast<std::size_t>(partner) < autoIDs->size(), __FILE__,
                                function, __LINE__))
                return;
            SSourceAutoIDValues values;
            for (const ZIVASensor* sensor : SensorsOf(*controller, offlineIDs[i]))
            {
                SSensorRecord record;
                // A set-up sensor missing from the catalogue ends the whole step, because its base
                // auto-ID is needed for the entry.
                if (!GUtils::Assert(ZIVASensorMap::FindSensorRecordByName(sensor->GetIDName(), &record),
                                    __FILE__, function, __LINE__))
                    return;
                // Name and channel come from the set-up, so the name comparison in
                // MatchChannelSensor can succeed on this entry. The base value stands in for the
                // detected auto-ID. The whole result is replaced, and an offline source without
                // sensors leaves its partner with an empty one.
                values.push_back(
                    SAutoIDValue{sensor->GetChannelIndex(), sensor->GetIDName(), record.baseAutoID});
            }
            (*autoIDs)[static_cast<std::size_t>(partner)] = std::move(values);
        }
    }
}

void ZIVACommon::AddMatchScoreForSource(std::vector<SSourceMatchScore>* scores, int offlineID, int onlineID,
                                        int score)
{
    if (!GUtils::Assert(scores != nullptr, __FILE__, "ZIVACommon::AddMatchScoreForSource", __LINE__))
        return;
    // Adding to an existing entry keeps one entry per pair, so GetBestMatchingSourcePair compares
    // totals. Zero and negative scores are stored too and simply never win.
    for (SSourceMatchScore& entry : *scores)
        if (entry.offlineSourceID == offlineID && entry.onlineSourceID == onlineID)
        {
            entry.score += score;
            return;
        }
    scores->push_back(SSourceMatchScore{offlineID, onlineID, score});
}

bool ZIVACommon::GetBestMatchingSourcePair(const std::vector<SSourceMatchScore>* scores, int* offlineID,
                                           int* onlineID)
{
    if (!GUtils::Assert(scores && offlineID && onlineID, __FILE__, "ZIVACommon::GetBestMatchingSourcePair",
                        __LINE__))
        return false;
    *offlineID = 0;
    *onlineID = 0;
    // Starting at 0 with a strict comparison rejects scores of 0 and below and keeps the earliest
    // of equals: for 13, 36, 36 the second entry wins.
    int best = 0;
    bool found = false;
    for (const SSourceMatchScore& entry : *scores)
        if (entry.score > best)
        {
            best = entry.score;
            *offlineID = entry.offlineSourceID;
            *onlineID = entry.onlineSourceID;
            found = true;
        }
    return found;
}

void ZIVACommon::RemoveMatchesWithSourceID(std::vector<SSourceMatchScore>* scores, int sourceID)
{
    if (!GUtils::Assert(scores != nullptr, __FILE__, "ZIVACommon::RemoveMatchesWithSourceID", __LINE__))
        return;
    // One call covers both roles of an ID, so the caller need not say whether the source was the
    // offline or the online one.
    std::erase_if(*scores, [sourceID](const SSourceMatchScore& entry)
                  { return entry.offlineSourceID == sourceID || entry.onlineSourceID == sourceID; });
}
