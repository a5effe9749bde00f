#pragma once

// The registry export's texts: their keys (RegistryText), and their words in both languages (kRegistryTexts)
// from RegistryTexts.def; say() and words() for them.
#define VOLTISK_TEXTS_FILE "registry/RegistryTexts.def"
#define VOLTISK_TEXTS_KEY RegistryText
#define VOLTISK_TEXTS_WORDS kRegistryTexts
#include "app/model/TextCatalogue.inc"
