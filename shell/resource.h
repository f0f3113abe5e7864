// Identifiers shared by the resource script and the game: menu commands, dialog templates and their controls.
#pragma once

// Menu commands: choosing an item sends WM_COMMAND with its identifier in the low word of wParam.
#define IDM_START_SPEED_GAME 40001
#define IDM_EXIT 40002
#define IDM_ABOUT 40004
#define IDM_VIEW_HIGHSCORES 40005
#define IDM_SOUND_OFF 40007
#define IDM_SOUND_ON 40008
#define IDM_START_NORMAL_GAME 40009
#define IDM_TILESET_SPHERES 40010
#define IDM_TILESET_APPLES 40011
#define IDM_SPEED_TIME_1_MIN 40012
#define IDM_SPEED_TIME_2_MIN 40013
#define IDM_SPEED_TIME_5_MIN 40014
#define IDM_SPEED_TIME_10_MIN 40015
#define IDM_SPEED_LEVEL_1 40016
#define IDM_SPEED_LEVEL_2 40017
#define IDM_SPEED_LEVEL_3 40018
#define IDM_SPEED_LEVEL_4 40019
#define IDM_SPEED_LEVEL_5 40020
#define IDM_SPEED_LEVEL_6 40021
#define IDM_TILESET_ORIGINAL 40022
#define IDM_UNDO 40023
#define IDM_REDO 40024
#define IDM_SPOKEN_PLAY 40050

// Dialog templates and their controls.
#define IDD_ABOUT 103
#define IDD_HIGHSCORES 106
#define IDD_NAME_ENTRY 107
#define IDC_ABOUT_CLOSE 1001
#define IDC_NAME_PROMPT 1002
#define IDC_NAME_EDIT 1003
#define IDC_ABOUT_VERSION 1004

// The high-score dialog: one push button per table, in the order of KnownCategories(), the frame whose title
// names the table shown, the level column's heading and the line under the table.
#define IDC_HS_NORMAL 1010
#define IDC_HS_SPEED_1 1011
#define IDC_HS_SPEED_2 1012
#define IDC_HS_SPEED_5 1013
#define IDC_HS_SPEED_10 1014
#define IDC_HS_TABLE 1015
#define IDC_HS_LEVEL_HEADING 1016
#define IDC_HS_NOTE 1017
// The table's cells, one block per column: rank r (1 to 10) is the block's first id + r - 1.
#define IDC_HS_NAME 1100
#define IDC_HS_LEVEL 1110
#define IDC_HS_SCORE 1120
#define IDC_HS_DATE 1130
#define IDC_HS_MARK 1140

// The game's own texts (the STRINGTABLE's identifiers) are the presentation's, which draws most of them.
#include "presentation/TextIds.h"
