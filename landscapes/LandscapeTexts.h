#pragma once

// The landscapes' texts: their keys (LandscapeText), and their words in both languages (kLandscapeTexts) from
// LandscapeTexts.def; say() and words() for them.
#define VOLTISK_TEXTS_FILE "landscapes/LandscapeTexts.def"
#define VOLTISK_TEXTS_KEY LandscapeText
#define VOLTISK_TEXTS_WORDS kLandscapeTexts
#include "app/model/TextCatalogue.inc"
