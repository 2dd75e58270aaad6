// The numbered messages: the ids that objects send, broadcast, post and
// answer (GStdObject::Message, IsEnabledForMessage, GMessenger, the brain's and
// the controller's routing tables). An id's number never changes; this file
// only names it.
//
// A comment says what the data pointer carries where the name cannot:
// "Data: T" means that it points to a T. Without one the data is null or
// unused. Ids named kUnused... reach no handler that acts on them.
//
// Help topics, page-object and node types, control, dialog, insert and menu
// command ids are other number spaces and are not named here.
#pragma once

namespace Msg
{

// --- 1-61: the application, the edit and text commands, the object base, the brain's services ---
inline constexpr int kQuit = 1;
// Nothing sends it: the brain's internal-error check.
inline constexpr int kUnused2 = 2;
inline constexpr int kAllocateEmergencyReserve = 6;
inline constexpr int kReleaseEmergencyReserve = 7;
// Data: a std::exception handed over for deletion.
inline constexpr int kDeleteException = 8;
// The Show Hidden Analysis command.
inline constexpr int kShowAnalysisBoxes = 9;
// Answers -1 when modified, 0 when not.
inline constexpr int kIsDocumentModified = 10;
inline constexpr int kSetDocumentModified = 11;
inline constexpr int kClearDocumentModified = 12;
inline constexpr int kCut = 13;
inline constexpr int kCopy = 14;
inline constexpr int kPaste = 15;
// A table pastes even into cells the user may not edit.
inline constexpr int kPasteAnyCells = 16;
inline constexpr int kSaveAsStationery = 17;
// A selected page object stops counting as made automatically.
inline constexpr int kClearAutoCreated = 18;
// The interfaces' last error values.
inline constexpr int kShowTarvikErrors = 19;
inline constexpr int kClear = 20;
inline constexpr int kDelete = 21;
// The page deletes its selected objects.
inline constexpr int kDeleteObjects = 22;
// Data: int, the page object's ID.
inline constexpr int kDeletePageObject = 23;
inline constexpr int kSelectAll = 24;
// One selected object that can select its own contents does so.
inline constexpr int kSelectContents = 25;
inline constexpr int kStrikeRows = 26;
inline constexpr int kRestoreRows = 27;
inline constexpr int kTextBold = 28;
inline constexpr int kTextItalic = 29;
inline constexpr int kTextUnderline = 30;
inline constexpr int kTextColor = 31;
// Data: std::int32_t, the point size.
inline constexpr int kTextSize = 32;
// Data: std::wstring, the text to insert.
inline constexpr int kInsertCharacter = 33;
inline constexpr int kClearSelection = 34;
inline constexpr int kDeleteTaggedChildren = 35;
// Data: bool.
inline constexpr int kSetTagged = 36;
// Data: bool, required.
inline constexpr int kSetWriteOn = 37;
// Data: int, the ID of the descendant; 1 when deleted.
inline constexpr int kDeleteChild = 38;
inline constexpr int kDeleteSelf = 39;
// Data: std::vector<int> of data set and column IDs.
inline constexpr int kDeleteDataObjectsAndRefresh = 40;
// Data: std::vector<GStdObject*> to append to.
inline constexpr int kCollectUntagged = 41;
// Data: std::vector<GStdObject*> to append to.
inline constexpr int kCollectTagged = 42;
// Data: bool, required.
inline constexpr int kSetVisible = 44;
// Data: int, the listener's ID.
inline constexpr int kAddBroadcastTarget = 45;
// Data: int, the listener's ID.
inline constexpr int kRemoveBroadcastTarget = 46;
inline constexpr int kPurgeBroadcastTargets = 47;
inline constexpr int kRaiseBroadcastCount = 48;
inline constexpr int kLowerBroadcastCount = 49;
inline constexpr int kResetBroadcastCount = 50;
// Sent after renumbering and after deleting objects.
inline constexpr int kDropStaleLinks = 52;
// A graph's deferred re-check after a dependent object changed.
inline constexpr int kRecheckGraph = 53;
inline constexpr int kRecalculate = 54;
// The default message of a GQZTTimer.
inline constexpr int kTimerTick = 55;
inline constexpr int kShowPendingTooltip = 56;
// Data: a std::wstring to trace, or null for the debug dump.
inline constexpr int kDebugTrace = 57;
// Data: int, the cursor type.
inline constexpr int kSetCursor = 58;
// Data: wchar_t, receives the decimal character.
inline constexpr int kGetDecimalPoint = 59;
// Data: std::wstring, the text.
inline constexpr int kShowMessageBox = 60;
// Data: GDataWorld*, set to the data world.
inline constexpr int kGetDataWorld = 61;

// --- 62-123: the data world, data sets, columns, tables and the data browser ---
// Data: GDataSet*, set to the new data set.
inline constexpr int kNewDataSet = 62;
// Data: std::vector<int> of destination data sets, or null.
inline constexpr int kNewManualColumn = 63;
inline constexpr int kNewCalculatedColumn = 64;
// Data: int, the column ID.
inline constexpr int kEditColumn = 65;
// Data: std::vector<int> of column IDs.
inline constexpr int kEditColumns = 66;
// Data: int, the ID of the column about to be deleted.
inline constexpr int kColumnDeleting = 67;
// Routed to the data world, which does nothing with it.
inline constexpr int kUnused68 = 68;
// Routed to the data world, which does nothing with it.
inline constexpr int kUnused69 = 69;
// Data: int, the data set ID.
inline constexpr int kSortDataSet = 70;
// Data: int, the data set ID.
inline constexpr int kEditDataSet = 71;
inline constexpr int kClearAllData = 72;
// Data: std::wstring, receives the name.
inline constexpr int kGetName = 73;
// Data: std::wstring, receives the name.
inline constexpr int kGetDataSetName = 74;
// Data: std::wstring, receives the name.
inline constexpr int kGetColumnName = 75;
// Data: std::wstring, the new name.
inline constexpr int kRename = 76;
// Data: std::vector<int> of IDs, replaced by the copies' IDs.
inline constexpr int kDuplicateDataObjects = 77;
inline constexpr int kClearColumn = 78;
// Data: std::wstring, receives the units.
inline constexpr int kGetUnits = 79;
// Data: std::wstring, receives the comments or info text.
inline constexpr int kGetInfoText = 80;
inline constexpr int kCollectionPreparing = 81;
inline constexpr int kCollectionPrepared = 82;
// A box queues its own recalculation; columns pass it on.
inline constexpr int kDeferredRecalculate = 83;
// Data: GColumn, the column.
inline constexpr int kColumnOptionsChanged = 84;
// Data: std::vector<int> of the new objects' IDs.
inline constexpr int kNewDataObjects = 85;
inline constexpr int kAddDefaultTable = 86;
inline constexpr int kMaximizeTable = 87;
// Data: bool, remember that it was maximized.
inline constexpr int kRestoreMaximizedTable = 88;
inline constexpr int kToggleMaximizeTable = 89;
inline constexpr int kRemaximizeTable = 90;
// Data: GStdObject, the renamed object.
inline constexpr int kNameChanged = 91;
// Data: GColumn, the column.
inline constexpr int kColumnEmptied = 92;
inline constexpr int kClearLatestRun = 93;
// Data: GColumn, the column, or null.
inline constexpr int kColumnChanged = 94;
// Data: SColumnRowRange (or a record whose first field is an object ID).
inline constexpr int kColumnRowsChanged = 95;
// Data: int, the column ID.
inline constexpr int kColumnThinned = 96;
// Data: GColumn, the column.
inline constexpr int kErrorUseChanged = 97;
// Data: GColumn, the column.
inline constexpr int kErrorSettingsChanged = 98;
inline constexpr int kRemoveAllColumns = 99;
// Data: SNameIDRecord, the name in, the ID out.
inline constexpr int kFindNamedObject = 100;
inline constexpr int kLayoutChanged = 101;
// Data: int, the data set ID.
inline constexpr int kDataSetOptionsChanged = 102;
// Data: int, the column ID.
inline constexpr int kColumnVisibilityChanged = 103;
// Data: SLiveReadoutValue.
inline constexpr int kLatestValueChanged = 104;
// Data: std::vector<SLiveEWEValue>.
inline constexpr int kEntryValues = 105;
inline constexpr int kEntryCollectionStopped = 106;
// A collection with a trigger or of more than a second starts.
inline constexpr int kShowWaitingText = 107;
inline constexpr int kNewEmptyDataSet = 108;
// Data: std::vector<int> of data set and column IDs.
inline constexpr int kDeleteDataObjects = 109;
// Data: std::vector<int> of data set and column IDs.
inline constexpr int kCopyDataObjectsToClipboard = 112;
inline constexpr int kPasteDataObjects = 113;
// Data: std::wstring, the new name.
inline constexpr int kSetDataSetName = 116;
// Data: SDataBrowserSelection, filled.
inline constexpr int kGetBrowserSelection = 117;
// Data: SDataBrowserSelection.
inline constexpr int kSetBrowserSelection = 118;
// Data: int, the object ID.
inline constexpr int kSelectInBrowser = 119;
inline constexpr int kRefreshBrowser = 120;
inline constexpr int kForgetBrowserDataSets = 121;
// Data: SSelectionBroadcast.
inline constexpr int kTableSelectionChanged = 122;
// Data: SDataSelection.
inline constexpr int kGraphSelectionChanged = 123;

// --- 125-196: documents, printing, import and export, floating windows, replays ---
// Data: GDocument*, set to the document.
inline constexpr int kGetDocument = 125;
inline constexpr int kFileNew = 126;
// Data: GFileRef.
inline constexpr int kOpenDocument = 127;
// Data: GFileRef.
inline constexpr int kOpenStartupFile = 128;
inline constexpr int kSave = 130;
inline constexpr int kSaveAs = 131;
// Data: GFileRef, the file about to be written.
inline constexpr int kDocumentSaving = 132;
inline constexpr int kAutoSave = 133;
// Data: std::vector<std::wstring> of the extra recovery files.
inline constexpr int kCollectRecoveryFiles = 134;
inline constexpr int kKeepCalibrations = 135;
inline constexpr int kPrint = 136;
inline constexpr int kPrintFromCommandLine = 137;
inline constexpr int kEditPreferences = 139;
inline constexpr int kEditFileSettings = 140;
inline constexpr int kFileSettingsChanged = 141;
inline constexpr int kNewDefaultExperiment = 142;
// Data: std::wstring, or null.
inline constexpr int kSetFileNameText = 143;
// Data: std::wstring, receives the path.
inline constexpr int kGetFilePath = 144;
// Data: std::wstring, receives the name.
inline constexpr int kGetUserFileName = 145;
// Data: GFileRef*, set to the document's file reference.
inline constexpr int kGetFileRef = 146;
inline constexpr int kDocumentOpened = 147;
inline constexpr int kNewDocumentMade = 148;
inline constexpr int kPasted = 149;
inline constexpr int kUndoRestored = 150;
inline constexpr int kImportCalculator = 153;
inline constexpr int kImportTarvik = 154;
// Data: std::wostream, the open file.
inline constexpr int kExportText = 155;
// Data: std::wostream, the open file.
inline constexpr int kExportGIS = 156;
inline constexpr int kLaunchMap = 157;
// Data: std::wostream, the open file.
inline constexpr int kExportCSV = 158;
inline constexpr int kPrintOptions = 160;
inline constexpr int kPrintDataTable = 162;
inline constexpr int kPrintGraphs = 163;
inline constexpr int kShowWindow = 164;
inline constexpr int kHideWindow = 165;
inline constexpr int kToggleWindow = 166;
inline constexpr int kActivateWindow = 167;
inline constexpr int kDeactivateWindow = 168;
// Data: std::uint32_t, the tick of a run's trigger.
inline constexpr int kVideoCaptureTrigger = 170;
inline constexpr int kUpdateWindowActivation = 171;
inline constexpr int kToggleBrowser = 172;
inline constexpr int kToggleReplayWindow = 173;
inline constexpr int kDataSetsChanged = 174;
// Data: SReplayRequest.
inline constexpr int kStartReplay = 175;
inline constexpr int kReplayLatestRun = 176;
inline constexpr int kReplayFinished = 177;
inline constexpr int kStopReplay = 178;
// Every remaining row appears at once.
inline constexpr int kFinishReplay = 179;
// Data: double, the movie's time.
inline constexpr int kReplayTimeOffset = 180;
inline constexpr int kPauseReplay = 181;
inline constexpr int kResumeReplay = 182;
inline constexpr int kShowToolbar = 184;
inline constexpr int kHideToolbar = 185;
inline constexpr int kUpdateMainWindow = 186;
inline constexpr int kToolbarLayoutChanged = 187;
inline constexpr int kScaleLineChanged = 188;
// Data: GDataBrowser*, set to the data browser.
inline constexpr int kGetDataBrowser = 189;
// Data: GReplayWindow*, set to the replay window.
inline constexpr int kGetReplayWindow = 190;
// Data: std::vector<int> of column IDs.
inline constexpr int kReplayStarting = 192;
// Data: std::vector<int> of column IDs.
inline constexpr int kReplayEnded = 193;
// Data: std::wstring, the data set's name.
inline constexpr int kHideDataSet = 194;
// Data: std::wstring, the data set's name.
inline constexpr int kShowDataSet = 195;
inline constexpr int kPreferencesChanged = 196;

// --- 201-264: graphs, analysis boxes, math constants and page objects ---
inline constexpr int kEditGraphOptions = 201;
// Data: GUIGraphCartesian, the graph.
inline constexpr int kChooseXColumn = 202;
// Data: GUIGraphCartesian, the graph.
inline constexpr int kChooseYColumns = 203;
inline constexpr int kEditFFTGraphOptions = 204;
inline constexpr int kEditHistogramOptions = 205;
// Data: SDataSelection, the examined rows of each trace.
inline constexpr int kExaminedRows = 208;
inline constexpr int kHelperRecalculate = 209;
inline constexpr int kCurveFitRecalculate = 210;
inline constexpr int kCurveFitRefresh = 211;
inline constexpr int kExamineOn = 212;
inline constexpr int kExamineOff = 213;
inline constexpr int kExamineToggle = 214;
inline constexpr int kTangentOn = 215;
inline constexpr int kTangentOff = 216;
inline constexpr int kTangentToggle = 217;
inline constexpr int kIntegral = 218;
inline constexpr int kGCPeakIntegral = 219;
inline constexpr int kInterpolationCalculator = 220;
inline constexpr int kStatistics = 221;
inline constexpr int kLegendOn = 222;
inline constexpr int kLegendOff = 223;
inline constexpr int kLegendToggle = 224;
inline constexpr int kCurveFitBox = 225;
inline constexpr int kCurveFit = 226;
inline constexpr int kManualCurveFit = 227;
// Data: SMathConstantInUseQuery, its flag set when an equation uses the constant.
inline constexpr int kIsConstantUsed = 229;
// Data: SMathConstantRename.
inline constexpr int kConstantRenamed = 230;
// Data: std::vector<int>, the former index of each constant.
inline constexpr int kConstantsRenumbered = 231;
inline constexpr int kTidyUserParameters = 232;
inline constexpr int kInterpolateOn = 235;
inline constexpr int kInterpolateOff = 236;
inline constexpr int kInterpolateToggle = 237;
inline constexpr int kZoomIn = 238;
inline constexpr int kZoomOut = 239;
// Data: int, the scale mode, or null.
inline constexpr int kAutoscale = 240;
inline constexpr int kAutoscaleSelected = 241;
inline constexpr int kAutoscaleCommand = 242;
inline constexpr int kAutoscaleFromZero = 243;
// Data: GUIGraph2D, the graph.
inline constexpr int kLinkedSelectionChanged = 244;
// Nothing sends it: analysis boxes redraw or recompute.
inline constexpr int kHelperRefresh = 245;
// Data: GUIGraph2D, the graph.
inline constexpr int kGraphRechecked = 246;
// Data: SExamineInfo, or the graph's ID.
inline constexpr int kExamineMoved = 247;
// Data: SExamineInfo (a table reads its first field).
inline constexpr int kExamineRow = 248;
// Data: double.
inline constexpr int kExaminedValue = 249;
// Data: double, the examined x.
inline constexpr int kBroadcastExamined = 250;
// Data: int, the helper's ID.
inline constexpr int kHelperClosing = 252;
// Data: GUIGraph2D, the graph.
inline constexpr int kGraphBoundsChanged = 253;
// Data: SGraphRangeChange.
inline constexpr int kRangeChanged = 254;
// Data: SGraphLogChange.
inline constexpr int kLogChanged = 255;
// Data: SGraphAutoscaleChange.
inline constexpr int kAutoscaleChanged = 256;
// Data: GRealRect.
inline constexpr int kSetSelectionRect = 257;
// Data: the inserting command's record, or null; -1 cancels the insertion.
inline constexpr int kSetUpNewObject = 258;
// Data: std::wstring, the movie's path; -1 cancels the insertion.
inline constexpr int kSetUpNewMovie = 259;
inline constexpr int kRecalculateHelpers = 261;
inline constexpr int kDeviceConnectionsChanged = 262;
// Data: int, the element's ID.
inline constexpr int kElementMoved = 264;

// --- 266-363: the acquisition controller, its sources and their transports ---
inline constexpr int kDestroyAllSources = 266;
// Data: int, the source ID.
inline constexpr int kSourceTrouble = 267;
inline constexpr int kStartCollection = 269;
inline constexpr int kStopCollection = 270;
inline constexpr int kToggleCollection = 271;
// Answers 1 when the key triggered the collection.
inline constexpr int kKeyboardTrigger = 272;
// Data: bool, receives the answer.
inline constexpr int kIsCollecting = 273;
// Data: bool, receives the answer.
inline constexpr int kIsUpdatingFirmware = 274;
inline constexpr int kWantLiveReadouts = 275;
inline constexpr int kDontWantLiveReadouts = 276;
inline constexpr int kToggleLiveReadouts = 277;
// Data: bool, receives the answer.
inline constexpr int kAreLiveReadoutsWanted = 278;
// Data: bool, receives the answer.
inline constexpr int kAreLiveReadoutsRunning = 279;
inline constexpr int kLiveReadoutsChanged = 280;
inline constexpr int kStoreLatestRun = 281;
inline constexpr int kKeepValue = 282;
// Data: SSensorRangeChange.
inline constexpr int kSensorRangeChanged = 283;
// Data: int, the source ID.
inline constexpr int kRemoteSetup = 284;
inline constexpr int kUseRemoteData = 286;
inline constexpr int kUseRemoteDataInSavedFile = 287;
// Data: GFileRef.
inline constexpr int kOpenRemoteDocument = 288;
// A collection is about to start.
inline constexpr int kResetLatestValues = 289;
// The controller does nothing with it.
inline constexpr int kUnused290 = 290;
// The controller does nothing with it.
inline constexpr int kUnused291 = 291;
// The controller does nothing with it.
inline constexpr int kUnused292 = 292;
// The controller does nothing with it.
inline constexpr int kUnused293 = 293;
inline constexpr int kLiveReadoutTick = 294;
inline constexpr int kCollectionTick = 295;
inline constexpr int kBatteryCheck = 296;
inline constexpr int kKeepValueTick = 298;
// Data: GDataSet*, set to the "Latest" data set.
inline constexpr int kGetLatestDataSet = 299;
// A modal dialog has closed.
inline constexpr int kRestartLiveReadouts = 300;
// A modal dialog opens.
inline constexpr int kPauseLiveReadouts = 301;
inline constexpr int kAutoSetup = 302;
inline constexpr int kSetupSettled = 303;
inline constexpr int kStartSettleTimer = 304;
inline constexpr int kOpenAutoIDFile = 305;
inline constexpr int kStopAutoIDFileTimer = 306;
inline constexpr int kCollectionStarting = 308;
inline constexpr int kCollectionStopped = 309;
inline constexpr int kDocumentReset = 310;
inline constexpr int kFirmwareUpdateDone = 312;
inline constexpr int kFirmwareStatusTick = 313;
// Data: int, the source ID, required.
inline constexpr int kUpdateFirmware = 314;
inline constexpr int kAcceptDeviceNotifications = 315;
// Data: GPortRef, owned by the queue.
inline constexpr int kDevicePlugged = 316;
// Data: GPortRef, owned by the queue.
inline constexpr int kDeviceUnplugged = 317;
// A USB receiver's source reports its device unplugged.
inline constexpr int kSensorGone = 318;
// Data: GPortRef, owned by the queue.
inline constexpr int kDeviceLinkDropped = 319;
// Data: GFileIO, the document's reader.
inline constexpr int kReadControllerBlock = 320;
inline constexpr int kExtendCollection = 321;
// Data: bool, receives the answer.
inline constexpr int kAnySourceHasPort = 322;
inline constexpr int kSensorSetupChanged = 323;
// Data: std::wstring, emptied.
inline constexpr int kGetNoText = 324;
// Data: SStripChartWindow.
inline constexpr int kGetStripChartWindow = 325;
inline constexpr int kSetUpCollection = 326;
// Data: SUnitsChangeRequest.
inline constexpr int kSwitchUnits = 327;
// Data: SUnitChange.
inline constexpr int kUnitsConverted = 328;
inline constexpr int kUnitsSwitching = 329;
// Data: SUnitChange.
inline constexpr int kArrowheadUnitsConverted = 330;
// Data: SSourceChannel, the sensor's source ID and channel.
inline constexpr int kCalibrate = 331;
// Data: SSourceChannel, the sensor's source ID and channel.
inline constexpr int kShowSensorInformation = 332;
// Data: SSourceChannel; the calibration dialog opens on its third page.
inline constexpr int kCalibrateOnThirdPage = 333;
// Data: ZIVASensor, the sensor.
inline constexpr int kSensorStorageChanged = 335;
inline constexpr int kToggleInterfaceWindow = 336;
inline constexpr int kSensorsChanged = 337;
inline constexpr int kUpdateWindowControls = 338;
// Data: unsigned char, 1 for text mode, or null for on.
inline constexpr int kTransportTextMode = 339;
// Data: unsigned char, or null for on.
inline constexpr int kTransportSubPackets = 340;
// Data: std::int32_t.
inline constexpr int kTransportValuesPerGroup = 341;
// Data: std::uint16_t, the transfer size.
inline constexpr int kTransportExpectSubPackets = 343;
// Answers the transport's status.
inline constexpr int kTransportStatus = 344;
// Data: bool, receives the answer.
inline constexpr int kLatestRunHasData = 345;
// Data: bool, receives the answer.
inline constexpr int kIsEntryReady = 347;
// Data: bool, receives the answer.
inline constexpr int kIsEntryMode = 348;
// Data: bool, receives the answer.
inline constexpr int kHasHeatPulser = 349;
// Data: bool, receives the answer.
inline constexpr int kHasHeatPulserButton = 350;
// Data: bool, receives the answer; false while collecting.
inline constexpr int kCanUseSpectrometer = 351;
// Data: bool, receives the answer.
inline constexpr int kHasSpectrometer = 352;
// Data: bool, receives the answer.
inline constexpr int kCanZero = 353;
// Data: int, the channel.
inline constexpr int kHeatPulseEnded = 355;
// Data: int, the column ID, replaced by 0 when filled.
inline constexpr int kIsColumnFilledByCollection = 357;
// Data: std::vector<IDPair>, each "Latest" column's ID and its stored copy's.
inline constexpr int kLatestRunCopied = 358;
// Data: IDPair, the "Latest" data set's ID and the stored run's.
inline constexpr int kRunStored = 359;
// Data: SCollectionLengthChange.
inline constexpr int kCollectionLengthChanged = 360;
inline constexpr int kStartHeatPulses = 361;
inline constexpr int kSpectrometerButton = 362;
inline constexpr int kZeroSensors = 363;

// --- 364-475: the document's pages and what stands on them ---
inline constexpr int kToggleGraphMatchButton = 364;
inline constexpr int kGraphMatch = 365;
inline constexpr int kReadingDocument = 366;
inline constexpr int kDocumentRead = 367;
inline constexpr int kAutoSaveTick = 369;
inline constexpr int kOfferRecoveredDocument = 370;
inline constexpr int kDeleteAutoSaveFile = 371;
// Data: GPage*, set to the current page.
inline constexpr int kGetCurrentPage = 373;
inline constexpr int kPageLeaving = 374;
// Data: GPage, the page that became current.
inline constexpr int kPageBecameCurrent = 375;
inline constexpr int kEditConstantOptions = 376;
inline constexpr int kEditThermometerOptions = 377;
inline constexpr int kEditAnimatedMeterOptions = 378;
inline constexpr int kEditGaugeOptions = 379;
inline constexpr int kEditTableOptions = 380;
inline constexpr int kEditTextOptions = 381;
inline constexpr int kEditMovieOptions = 382;
inline constexpr int kEditPictureOptions = 383;
inline constexpr int kEditExamineOptions = 384;
inline constexpr int kEditLegendOptions = 385;
inline constexpr int kEditPhotoDistanceOptions = 386;
inline constexpr int kEditCurveFitOptions = 387;
inline constexpr int kEditManualFitOptions = 388;
inline constexpr int kEditStatisticsOptions = 389;
inline constexpr int kEditIntegralOptions = 390;
inline constexpr int kEditPeakSummaryOptions = 391;
inline constexpr int kEditInterpolationOptions = 392;
inline constexpr int kEditDigitalMeterOptions = 393;
inline constexpr int kEditBarMeterOptions = 394;
inline constexpr int kEditScaleMeterOptions = 395;
inline constexpr int kEditMeterOptions = 396;
inline constexpr int kSwitchTemperatureScale = 408;
// Data: int, the new data set's ID, or null.
inline constexpr int kLayOutDefaultPage = 411;
inline constexpr int kSelectNextObject = 412;
inline constexpr int kSelectPreviousObject = 413;
inline constexpr int kPreviousPage = 414;
inline constexpr int kNextPage = 415;
// Data: int, the page index.
inline constexpr int kGoToPage = 416;
inline constexpr int kNewPage = 417;
inline constexpr int kDeletePage = 418;
inline constexpr int kEditPageOptions = 419;
inline constexpr int kLinkXAxes = 420;
inline constexpr int kLinkYAxes = 421;
inline constexpr int kUnlinkAxes = 422;
inline constexpr int kAlignTops = 423;
inline constexpr int kAlignLefts = 424;
inline constexpr int kAlignRights = 425;
inline constexpr int kAlignBottoms = 426;
inline constexpr int kAlignHorizontalCentres = 427;
inline constexpr int kAlignVerticalCentres = 428;
inline constexpr int kDistributeAcross = 429;
inline constexpr int kDistributeDown = 430;
inline constexpr int kSameWidth = 431;
inline constexpr int kSameHeight = 432;
inline constexpr int kBringToFront = 433;
inline constexpr int kBringForward = 434;
inline constexpr int kSendBackward = 435;
inline constexpr int kSendToBack = 436;
inline constexpr int kLockObjects = 437;
inline constexpr int kUnlockObjects = 438;
inline constexpr int kFullRedraw = 439;
// Data: std::vector<int>, receives the IDs of the pages that deleted any.
inline constexpr int kDeleteEmptyAutoCreated = 440;
// Data: std::vector<int>, receives the IDs of the pages that deleted any.
inline constexpr int kDeleteAutoCreatedText = 441;
// Data: SBaseColumnGraphs.
inline constexpr int kGraphsOfBaseColumn = 442;
inline constexpr int kSetTableActive = 451;
// Routed to the current page, which does nothing with it.
inline constexpr int kUnused452 = 452;
inline constexpr int kFitPageToPrintable = 453;
inline constexpr int kFitPageToScreen = 454;
inline constexpr int kSelect = 455;
inline constexpr int kDeselectAll = 456;
// Data: GRealRect, the document's page bounds.
inline constexpr int kSizeObjectsToScreen = 459;
// Data: GUIObject, the object that took the focus.
inline constexpr int kFocusTaken = 470;
// Data: SDependencyIDList, filled with the data objects shown.
inline constexpr int kCollectDataObjectIDs = 471;
inline constexpr int kConstrainToPage = 472;
inline constexpr int kPredictionOn = 473;
inline constexpr int kPredictionOff = 474;
// Data: bool, receives the answer.
inline constexpr int kIsPredictionOn = 475;

// --- 477-550: movies, data sources, imports, interface windows ---
inline constexpr int kStopMovies = 477;
// Data: double, the replay time in seconds.
inline constexpr int kReplayTime = 480;
// Data: std::pair<double, double>.
inline constexpr int kShiftVectors = 486;
inline constexpr int kPointSeriesMenuClosed = 487;
// Data: GSourceServer*, set to the source server.
inline constexpr int kGetSourceServer = 488;
inline constexpr int kGenerateData = 489;
inline constexpr int kUserGenerateData = 490;
inline constexpr int kStopGeneratingData = 491;
inline constexpr int kConfigureSource = 492;
inline constexpr int kUserConfigureSource = 493;
// Data: STextImportRequest, or null.
inline constexpr int kImportText = 495;
// Data: STextImportRequest, or null.
inline constexpr int kImportCSV = 496;
inline constexpr int kImportHandheld = 497;
// Data: std::vector<int> of column IDs.
inline constexpr int kAddBulkInputs = 500;
inline constexpr int kCellsRead = 504;
// Data: std::vector<int>, filled with the input IDs.
inline constexpr int kGetSourceInputs = 505;
// Data: std::vector<int>, filled with the output IDs.
inline constexpr int kGetSourceOutputs = 506;
// Data: int, receives the output data set's ID.
inline constexpr int kGetBinDataSetID = 513;
// Nothing posts it; the queue would release a plain value.
inline constexpr int kUnused514 = 514;
// Data: std::wstring.
inline constexpr int kSetDefaultText = 515;
inline constexpr int kShowDefaultText = 516;
// Data: std::uint8_t, the scan flag.
inline constexpr int kUpdateCalculatorCatalog = 522;
// Data: STICatalogLists, filled.
inline constexpr int kGetCalculatorCatalog = 523;
// Data: STIListRecord, the list's name in, its values out.
inline constexpr int kGetCalculatorList = 525;
// Data: STIDataTableRecord.
inline constexpr int kGetCalculatorDataTable = 527;
// Data: STIExperimentRecord.
inline constexpr int kRestoreCalculatorExperiment = 529;
// Data: STIReceivedNames, filled.
inline constexpr int kCalculatorNamesReceived = 531;
inline constexpr int kEndCalculatorReceiving = 532;
// Data: std::wstring, receives the name a data set takes.
inline constexpr int kGetCalculatorName = 535;
// Data: GMainWindow*, set to the main-window model.
inline constexpr int kGetMainWindow = 540;
// Data: GTemporaryObjects*, set to the holder.
inline constexpr int kGetTemporaryObjects = 541;
// Data: int, the source ID.
inline constexpr int kSourceDestroyed = 542;
// Data: int, the source ID.
inline constexpr int kSourceCreated = 543;
// Data: int, the source ID.
inline constexpr int kAddSourceReadouts = 544;
// Data: int, the source ID.
inline constexpr int kRemoveSourceReadouts = 545;
// Data: int, the source ID.
inline constexpr int kToggleSourceWindow = 546;
// Data: int, the source ID.
inline constexpr int kShowSourceWindow = 547;
// Data: int, the source ID.
inline constexpr int kHideSourceWindow = 548;
inline constexpr int kArrangeInterfaceWindows = 549;
inline constexpr int kHideInterfaceWindows = 550;

// --- 551-626: object life, undo, redraw, in-place edits, keys and the rest ---
// Data: std::wostream, the document's stream.
inline constexpr int kWriteBlock = 551;
// Data: GStdObject, the object.
inline constexpr int kChanged = 552;
// Data: int, the ID.
inline constexpr int kObjectDeleted = 553;
// Data: int, the column ID.
inline constexpr int kTraceColumnGone = 554;
inline constexpr int kDeleting = 555;
inline constexpr int kAnnounceIfTagged = 556;
// Data: IDPair, the old and the new ID.
inline constexpr int kObjectRenumbered = 557;
// Data: IDPair, the old ID and its copy's.
inline constexpr int kObjectCopied = 558;
inline constexpr int kRenumberingDone = 559;
// Data: GStdObject, the object.
inline constexpr int kOptionsChanged = 560;
// Data: double, the examined x.
inline constexpr int kExaminePositionChanged = 561;
// Data: bool.
inline constexpr int kSelectSubordinates = 562;
inline constexpr int kDataSetListChanged = 563;
inline constexpr int kUndo = 564;
inline constexpr int kRedo = 566;
inline constexpr int kUndoRecorded = 568;
inline constexpr int kSaveSensorColumns = 571;
inline constexpr int kRestoreSensorColumns = 572;
inline constexpr int kRedraw = 573;
// Routed to the current page, which does nothing with it.
inline constexpr int kUnused574 = 574;
inline constexpr int kShowPage = 575;
inline constexpr int kHidePage = 576;
inline constexpr int kInvalidateMainWindow = 577;
inline constexpr int kRecomputeTransform = 578;
inline constexpr int kDeselected = 579;
inline constexpr int kRestartLocalEdit = 580;
// Data: int, the ID of the object that starts an edit, or null.
inline constexpr int kEndLocalEdits = 581;
// Data: std::pair<int, int>, the data set's ID and the newest row.
inline constexpr int kScrollTables = 582;
// Data: int, the column ID.
inline constexpr int kScrollToColumn = 583;
// Data: GRealPoint, the mouse position.
inline constexpr int kAutoScrollTick = 584;
inline constexpr int kForgetMousePosition = 585;
// Data: std::wstring, the area's name.
inline constexpr int kStartLocalEdit = 586;
// Routed to the current page, which does nothing with it.
inline constexpr int kUnused592 = 592;
// Data: int, the key code.
inline constexpr int kKey = 595;
inline constexpr int kNudgeUp = 596;
inline constexpr int kNudgeDown = 597;
inline constexpr int kNudgeLeft = 598;
inline constexpr int kNudgeRight = 599;
inline constexpr int kWriteCellsOn = 601;
inline constexpr int kWriteCellsOff = 602;
// Nothing posts it; the queue would release a std::wstring.
inline constexpr int kUnused603 = 603;
// Data: std::vector<int> of column IDs.
inline constexpr int kColumnOrderChanged = 604;
inline constexpr int kShowZeroButton = 605;
// Data: int, the source ID.
inline constexpr int kIdentifySource = 607;
inline constexpr int kIdentifyEnded = 608;
// Data: std::vector<std::pair<int, int>>, the source ID and channel of each zeroed sensor.
inline constexpr int kSensorsZeroed = 611;
inline constexpr int kEditMathConstants = 612;
// Data: std::vector<SMathConstant>, the constants as they were.
inline constexpr int kMathConstantsChanged = 613;
inline constexpr int kPostLiveReadoutAdvise = 614;
// Data: int, the data set ID.
inline constexpr int kDataSetDeleted = 615;
inline constexpr int kReplaceArrowheads = 616;
inline constexpr int kSpinUpTick = 617;
inline constexpr int kSpinDownTick = 618;
inline constexpr int kRepaintTick = 621;
inline constexpr int kInvalidateCurrentPage = 622;
inline constexpr int kWoke = 623;
inline constexpr int kAutoscaleAfterGraphing = 624;
inline constexpr int kRunTerminal = 625;
inline constexpr int kUserQuit = 626;
} // namespace Msg
