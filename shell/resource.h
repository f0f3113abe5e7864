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

// Dialog templates and their controls.
#define IDD_ABOUT 103
#define IDD_HIGHSCORES 106
#define IDD_NAME_ENTRY 107
#define IDC_ABOUT_CLOSE 1001
#define IDC_NAME_PROMPT 1002
#define IDC_NAME_EDIT 1003
#define IDC_ABOUT_VERSION 1004
