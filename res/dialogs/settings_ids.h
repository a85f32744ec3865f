// Control ids of the option, path and display dialogs and the about box.
#pragma once

// About box 152.
#define IDC_ABOUT_NAME 1036
#define IDC_ABOUT_VERSION 1037
#define IDC_ABOUT_NOTICE 1038

// Path dialog 150 (file manager, work directory, sound).
#define IDC_PATH_EDIT 1026
#define IDC_PATH_BROWSE 1075

// Options dialog 148.
#define IDC_OPT_ICON 1077
#define IDC_OPT_FLASH 1078
#define IDC_OPT_DRVFLAG 1079
#define IDC_OPT_LZHDLT 1080
#define IDC_OPT_DRVINF 1081
#define IDC_OPT_ALLDEL 1083
#define IDC_OPT_BOLD 1084
#define IDC_OPT_NTFSCMP 1095
#define IDC_OPT_CURCLIP 1096
#define IDC_OPT_CUTPATH 1097
#define IDC_OPT_RECYCLE 1098
#define IDC_OPT_KEEPSCANS 1099
#define IDC_OPT_KEPTSIZE 1100

// Display dialog 156.
#define IDC_DSP_NAME 1085
#define IDC_DSP_SIZE 1086
#define IDC_DSP_GAP 1087
#define IDC_DSP_ASCENDING 1088
#define IDC_DSP_DESCENDING 1089
#define IDC_DSP_BYTE 1090
#define IDC_DSP_KILOBYTE 1091
#define IDC_DSP_MEGABYTE 1092
#define IDC_DSP_DIRECTORY 1093
#define IDC_DSP_EXTENSION 1094
