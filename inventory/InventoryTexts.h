#pragma once

// The inventories' texts: their keys (InventoryText), and their words in both languages (kInventoryTexts)
// from InventoryTexts.def; say() and words() for them.
#define VOLTISK_TEXTS_FILE "inventory/InventoryTexts.def"
#define VOLTISK_TEXTS_KEY InventoryText
#define VOLTISK_TEXTS_WORDS kInventoryTexts
#include "app/model/TextCatalogue.inc"
