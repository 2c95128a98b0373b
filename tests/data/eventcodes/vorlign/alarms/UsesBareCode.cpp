/*
 * Sets a named event code beside bare and near-miss numbers.
 */
#include "vorlign/core/EventCodes.h"
int named = vkevent::BoardDownloadComplete;
int bare = 402040;
int longer = 1402040, hex = 0x402040, fraction = 404001.5;
