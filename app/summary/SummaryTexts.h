#pragma once

// The forum summary's texts: their keys (SummaryText), and their words in both languages
// (kSummaryTexts) from SummaryTexts.def; say() and words() for them.
#define VOLTISK_TEXTS_FILE "app/summary/SummaryTexts.def"
#define VOLTISK_TEXTS_KEY SummaryText
#define VOLTISK_TEXTS_WORDS kSummaryTexts
#include "app/model/TextCatalogue.inc"
