// The platform half of the menu model: the code table of every command code
// with its command ID, the conversions over it, the toolbar pictures and the
// place of the menu description file.
#include "GDynamicMenus.h"

#include "GFileRef.h"
#include "GUtils.h"

#include <iterator>

namespace
{
// Every command code that has a command ID. A code that names the first item
// of a submenu filled at run time (recent files, ports, data sets, columns,
// sensors, pages, font sizes, characters) stands for a block of consecutive
// IDs from its own; only the first is here. The IDs follow no rule.
const struct
{
    std::int32_t commandID;
    const wchar_t* code;
} kCodeTable[] = {
    // File menu
    {4291, L"FILE"},
    {4316, L"FNew"},
    {4317, L"FOpN"},
    {4318, L"Rcn1"},
    {4341, L"FSav"},
    {4342, L"FSas"},
    {4310, L"VQB_"},
    {4313, L"VQBO"},
    {4315, L"VQBA"},
    {4311, L"VQBD"},
    {4312, L"VQBI"},
    {4302, L"ImSb"},
    {4309, L"ImTI"},
    {4305, L"ImKQ"},
    {4308, L"ImTx"},
    {4303, L"ImCV"},
    {4307, L"ImTW"},
    {4306, L"ImDN"},
    {4295, L"ExSb"},
    {4299, L"ExTx"},
    {4297, L"EGIS"},
    {4298, L"EGoo"},
    {4296, L"ExCS"},
    {4329, L"PgSe"},
    {4335, L"PrOp"},
    {4337, L"Prvw"},
    {4331, L"Prin"},
    {4338, L"PrDt"},
    {4336, L"PrGr"},
    {4343, L"Pref"},
    {4301, L"fset"},
    {4292, L"FAuG"},
    {4293, L"FAuM"},
    {4294, L"Quit"},
    // Edit menu
    {3652, L"EDIT"},
    {3671, L"Undo"},
    {3663, L"Redo"},
    {3656, L"ECut"},
    {3655, L"ECpy"},
    {3662, L"EPst"},
    {3654, L"EClr"},
    {3657, L"Dele"},
    {3668, L"SAll"},
    {3666, L"SelN"},
    {3667, L"SelP"},
    {3669, L"Strk"},
    {3664, L"Rstr"},
    {3653, L"TxBd"},
    {3661, L"TxIt"},
    {3670, L"TxUn"},
    {3660, L"TxCo"},
    {5636, L"TxSz"},
    {5897, L"FS01"},
    {5639, L"TxIn"},
    {5919, L"IC01"},
    // Experiment menu
    {3672, L"EXPR"},
    {3797, L"Coll"},
    {4287, L"SvRn"},
    {3796, L"ClRn"},
    {4067, L"Keep"},
    {4065, L"ExCo"},
    {4063, L"xCfg"},
    {4290, L"ZERO"},
    {4068, L"Read"},
    {4288, L"ESwi"},
    // Connect submenu
    {3798, L"Cnct"},
    // Port items of each device family
    {3975, L"EWrn"},
    {3976, L"EWr0"},
    {3799, L"ETyn"},
    {3800, L"ETy0"},
    {3821, L"EJoT"},
    {3822, L"EJo0"},
    {3843, L"EGPS"},
    {3844, L"EGP0"},
    {3865, L"ELab"},
    {3866, L"ETa0"},
    {3931, L"EOHa"},
    {3932, L"EOH0"},
    {4041, L"WUCn"},
    {4042, L"WUC0"},
    {3997, L"ESpe"},
    {3998, L"ESp0"},
    {4019, L"ETMR"},
    {4020, L"ETR0"},
    {3953, L"EPBX"},
    {3954, L"EPB0"},
    {3887, L"EVQU"},
    {3888, L"EVQ0"},
    {3908, L"EVQM"},
    {3909, L"EVM0"},
    // Removing, setting up and adding interfaces
    {4064, L"DisC"},
    {5693, L"EDiA"},
    {4130, L"ENIC"},
    {4263, L"DUDs"},
    {5892, L"ESIA"},
    {5574, L"EHIA"},
    {3149, L"EADS"},
    {4265, L"ENSC"},
    {4069, L"OffL"},
    {4079, L"AdWr"},
    {4070, L"AdTy"},
    {4081, L"AdTm"},
    {4082, L"AdGC"},
    {4071, L"AdGP"},
    {4072, L"AdKq"},
    {4077, L"AdOh"},
    {4084, L"AdWU"},
    {4080, L"AdOo"},
    {4083, L"AdTR"},
    {4078, L"AdPB"},
    {4073, L"AdVQ"},
    {4074, L"AdVM"},
    // Remote logging and remote data
    {4085, L"RMot"},
    {4108, L"RMst"},
    {4107, L"RMrt"},
    {4109, L"ENOR"},
    {4175, L"RGPS"},
    {4176, L"RGP0"},
    {4197, L"RLab"},
    {4198, L"RTa0"},
    {4219, L"RVQ_"},
    {4220, L"RVQ0"},
    {4153, L"RTyn"},
    {4154, L"RTy0"},
    {4241, L"RTMR"},
    {4242, L"RTR0"},
    // Units and calibration of sensors
    {3695, L"CUni"},
    {3696, L"ENOU"},
    {3673, L"Calb"},
    {3674, L"ENOC"},
    // Data menu
    {3470, L"DATA"},
    {3523, L"DBrw"},
    {3599, L"DSet"},
    {3572, L"EMaC"},
    {3473, L"MCol"},
    {3471, L"CCol"},
    {3526, L"DelD"},
    {3600, L"ShDS"},
    {3601, L"DDS1"},
    {3576, L"HdDS"},
    {3577, L"DDH1"},
    {3500, L"DSOp"},
    {3502, L"DDO1"},
    {3622, L"StDS"},
    {3624, L"DSO1"},
    {3525, L"DlDS"},
    {3549, L"DDE1"},
    {3476, L"ColO"},
    {3479, L"DCO1"},
    {3524, L"DelC"},
    {3528, L"DCO2"},
    // Analyze menu
    {3094, L"ANLZ"},
    {3111, L"RpDs"},
    {3112, L"RpLt"},
    {3118, L"vcap"},
    {3101, L"ExTg"},
    {3107, L"InTg"},
    {3115, L"TgTg"},
    {3105, L"Intg"},
    {3095, L"IntA"},
    {3106, L"Intc"},
    {3114, L"Stat"},
    {3109, L"LnFt"},
    {3099, L"CvFt"},
    {3110, L"Modl"},
    {3108, L"Lgnd"},
    {3119, L"Zoom"},
    {3120, L"ZOut"},
    {3096, L"ASca"},
    {6022, L"AScl"},
    {6024, L"ASc0"},
    {3100, L"Pred"},
    {3098, L"GMat"},
    // Insert menu
    {5575, L"INST"},
    {5595, L"Graf"},
    {5577, L"AdGr"},
    {5599, L"HstG"},
    {5597, L"FFTG"},
    {5605, L"StrG"},
    {5623, L"Tabl"},
    {5612, L"Moov"},
    {5578, L"InsP"},
    {5616, L"Pict"},
    {5619, L"PiSA"},
    {5617, L"PiGA"},
    {5576, L"InsM"},
    {5588, L"Metr"},
    {5629, L"Thrm"},
    {5591, L"Gage"},
    {5579, L"AMet"},
    {5585, L"Cons"},
    {5625, L"Text"},
    {5626, L"Anno"},
    {5620, L"Rect"},
    {5614, L"Oval"},
    {5594, L"GelP"},
    {5593, L"GelF"},
    // Options menu
    {5632, L"OPTS"},
    {5596, L"GrOp"},
    {5600, L"HsOp"},
    {5598, L"FFOp"},
    {5624, L"TbOp"},
    {5613, L"MvOp"},
    {5618, L"PcOp"},
    {5589, L"DgOp"},
    {5630, L"TmOp"},
    {5592, L"GaOp"},
    {5580, L"AAOp"},
    {5586, L"CoOp"},
    {5628, L"TxOp"},
    {5627, L"AnOp"},
    {5621, L"RcOp"},
    {5615, L"OvOp"},
    {5635, L"HEOp"},
    {5640, L"HIOp"},
    {5637, L"HGOp"},
    {5641, L"HTOp"},
    {5650, L"HSOp"},
    {5643, L"HFOp"},
    {5634, L"HCOp"},
    {5642, L"HLOp"},
    {5647, L"HPOp"},
    {5633, L"HAOp"},
    {5648, L"HHOp"},
    {5646, L"AdGO"},
    {5644, L"AMOp"},
    {5651, L"TTOp"},
    {5638, L"AdOO"},
    // Page menu
    {5652, L"PAGE"},
    {5688, L"PrPg"},
    {5686, L"NxPg"},
    {5656, L"Goto"},
    {5658, L"PAP1"},
    {5653, L"NwPg"},
    {5655, L"DlPg"},
    {5687, L"PgOp"},
    {3137, L"Link"},
    {3147, L"Ylnk"},
    {3145, L"Unli"},
    {5654, L"Alig"},
    {3090, L"Top_"},
    {3086, L"Left"},
    {3087, L"Rght"},
    {3081, L"Botm"},
    {3085, L"CntH"},
    {3093, L"CntV"},
    {3088, L"Acrs"},
    {3089, L"Down"},
    {5691, L"WdSm"},
    {5679, L"HtSm"},
    {5680, L"Layr"},
    {5685, L"MvFr"},
    {5683, L"MvFw"},
    {5682, L"MvBw"},
    {5684, L"MvBk"},
    {5681, L"Lock"},
    {5689, L"Unlk"},
    {3135, L"Auto"},
    {5690, L"UEnW"},
    // Help menu
    {5536, L"HELP"},
    {5549, L"HLPR"},
    {5550, L"HTIP"},
    {3121, L"HAKQ"},
    {5547, L"HAQZ"},
    // Debug menu
    {3645, L"DEBG"},
    {3650, L"DTRC"},
    {6019, L"ToLg"},
    {3646, L"DASS"},
    {4344, L"DFGS"},
    {3647, L"DJAW"},
    {5895, L"Stai"},
    {6020, L"DUNP"},
    {5533, L"DKQ4"},
    {3648, L"VQTe"},
    {3447, L"DCAu"},
    {3649, L"DTS1"},
    // Toolbar buttons only
    {6023, L"AScg"},
    {3575, L"GraM"},
    {4066, L"Heat"},
    {4286, L"OOTb"},
    {10001, L"PagL"},
    // Help of page objects (right-mouse menus)
    {5552, L"DBHe"},
    {5555, L"GCHe"},
    {5556, L"GFHe"},
    {5557, L"GHHe"},
    {5564, L"OvHe"},
    {5565, L"PaHe"},
    {5567, L"ReHe"},
    {5569, L"TaHe"},
    {5570, L"TeHe"},
    {5551, L"CoHe"},
    {5538, L"HEHe"},
    {5539, L"HIHe"},
    {5544, L"HSHe"},
    {5542, L"HlHe"},
    {5537, L"HCHe"},
    {5541, L"HLHe"},
    {5543, L"HPHe"},
    {5540, L"HTHe"},
    {5566, L"PiHe"},
    {5563, L"MoHe"},
    {5553, L"DMHe"},
    {5571, L"TAHe"},
    {3148, L"ArHe"},
    {5572, L"ThHe"},
    {5554, L"GaHe"},
    {5548, L"AMHe"},
};

// Bitmap resource numbers: normal, disabled, hot (the normal picture again).
const struct
{
    const wchar_t* code;
    std::int32_t smallImages[3];
    std::int32_t largeImages[3];
} kToolBarPictures[] = {
    {L"FNew", {}, {1196, 1195, 1196}},
    {L"FOpN", {}, {1200, 1199, 1200}},
    {L"FSav", {}, {1208, 1207, 1208}},
    {L"Prin", {}, {1204, 1203, 1204}},
    {L"PagL", {}, {1160, 1159, 1160}},
    {L"AScg", {1162, 1163, 1162}, {1166, 1164, 1166}},
    {L"Zoom", {1267, 1268, 1267}, {1271, 1269, 1271}},
    {L"ZOut", {1272, 1273, 1272}, {1276, 1274, 1276}},
    {L"ExTg", {1187, 1188, 1187}, {1190, 1189, 1190}},
    {L"TgTg", {1255, 1256, 1255}, {1258, 1257, 1258}},
    {L"Stat", {1245, 1246, 1245}, {1248, 1247, 1248}},
    {L"xCfg", {1181, 1182, 1181}, {1184, 1183, 1184}},
    {L"Pred", {}, {1230, 1229, 1230}},
    {L"SvRn", {}, {1254, 1253, 1254}},
    {L"ESwi", {}, {1186, 1185, 1186}},
    {L"ZERO", {1263, 1264, 1263}, {1266, 1265, 1266}},
    {L"GraM", {1209, 1210, 1209}, {1212, 1211, 1212}},
    {L"Heat", {1235, 1237, 1235}, {1239, 1238, 1239}},
    {L"OOTb", {1241, 1242, 1241}, {1244, 1243, 1244}},
    {L"Keep", {1217, 1218, 1217}, {1220, 1219, 1220}},
    {L"Coll", {1169, 1170, 1169}, {1172, 1171, 1172}},
};

// A picture list of the table: empty where no picture is drawn.
std::vector<std::int32_t> ImageList(const std::int32_t (&images)[3])
{
    if (images[0] == 0)
        return {};
    return std::vector<std::int32_t>(std::begin(images), std::end(images));
}
} // namespace

void GDynamicMenus::OSInitializeMenuMap()
{
    MenuMap& table = CodeTable();
    for (const auto& entry : kCodeTable)
        table.push_back(MenuMapEntry{entry.commandID, entry.code});
    CheckMenuMap(table);
}

void GDynamicMenus::OSInitializeToolBarImages()
{
    for (const auto& entry : kToolBarPictures)
        mToolBarImages[entry.code] =
            SToolBarImages{ImageList(entry.smallImages), ImageList(entry.largeImages)};
}

bool GDynamicMenus::OSGetMenuFilePath(GFileRef* file)
{
    if (!GUtils::Assert(file != nullptr, __FILE__, "GDynamicMenus::OSGetMenuFilePath", __LINE__))
        return false;
    file->SetPath(GUtils::OSGetSupportFolder() + L"Menus.xml");
    return file->OSExists();
}

std::int32_t GDynamicMenus::OSGetCommandIDFromMenuCode(const std::wstring& code)
{
    for (const MenuMapEntry& entry : CodeTable())
    {
        if (entry.code == code)
            return entry.commandID;
    }
    return 0;
}

std::wstring GDynamicMenus::OSGetMenuCodeFromCommandID(std::int32_t commandID)
{
    for (const MenuMapEntry& entry : CodeTable())
    {
        if (entry.commandID == commandID)
            return entry.code;
    }
    return std::wstring();
}
