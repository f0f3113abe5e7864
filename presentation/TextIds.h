// The identifiers of the game's own texts in the resource script's STRINGTABLE (shell/brixel.rc), read with
// LoadStringA through presentation/Texts.h. Plain #defines, so the resource compiler reads them too.
#pragma once
#define IDS_LEVEL_LABEL 1
#define IDS_SCORE_LABEL 2
#define IDS_CLOCK 3
#define IDS_ABOUT_VERSION 4
#define IDS_SONG_CAPTION 5
#define IDS_SONG_NOT_LOADED 6
#define IDS_GRAPHICS_CAPTION 7
#define IDS_GRAPHICS_MISSING 8
#define IDS_TABLE_NORMAL 9
#define IDS_TABLE_SPEED 10
#define IDS_HEADING_ENDING_LEVEL 11
#define IDS_HEADING_LEVELS 12
#define IDS_NEW_HIGH_SCORE 13
#define IDS_RANK 14
#define IDS_SHORT_OF_TABLE 15
#define IDS_LEVEL_CLEARED 16
#define IDS_NEW_BOARD 17
#define IDS_GAME_OVER 18
#define IDS_CLICK_TO_START 19
#define IDS_PAUSED 20
#define IDS_SCORES_UNSAVED 21
#define IDS_SCORES_MOVED_ASIDE 22
#define IDS_SCORES_LEFT_AS_IS 23
#define IDS_SCORES_UNSAVED_IN 24
#define IDS_CHOICES_MOVED_ASIDE 25
#define IDS_CHOICES_LEFT_AS_IS 26
#define IDS_SCORES_LOCK_UNUSABLE 27
#define IDS_SCORES_BUSY 28
#define IDS_GAME_OVER_UNRANKED 29
#define IDS_UNRANKED 30
#define IDS_FINAL_SCORE 31
#define IDS_NEW_GAME_HINT 32
#define IDS_COVER_DETAIL 33
#define IDS_BANNER_LEVEL 34
#define IDS_GROUP_WORTH 35
