#pragma once
#include "vorlign/shell/HarnwellApp.h"
