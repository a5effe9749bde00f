#pragma once

// The flight plans' texts: their keys (PlanText), and their words in both languages (kPlanTexts) from
// PlanTexts.def; say() and words() for them.
#define VOLTISK_TEXTS_FILE "app/flightplans/PlanTexts.def"
#define VOLTISK_TEXTS_KEY PlanText
#define VOLTISK_TEXTS_WORDS kPlanTexts
#include "app/model/TextCatalogue.inc"
