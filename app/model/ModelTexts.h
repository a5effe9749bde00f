#pragma once

// What every room shows of a long action: their keys (ModelText), and their words in both languages
// (kModelTexts) from ModelTexts.def; say() and words() for them.
#define VOLTISK_TEXTS_FILE "app/model/ModelTexts.def"
#define VOLTISK_TEXTS_KEY ModelText
#define VOLTISK_TEXTS_WORDS kModelTexts
#include "app/model/TextCatalogue.inc"
