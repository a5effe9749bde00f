#pragma once

// The start-up's texts: their keys (StartText), and their words in both languages (kStartTexts) from
// StartTexts.def; say() and words() for them.
#define VOLTISK_TEXTS_FILE "app/startup/StartTexts.def"
#define VOLTISK_TEXTS_KEY StartText
#define VOLTISK_TEXTS_WORDS kStartTexts
#include "app/model/TextCatalogue.inc"
