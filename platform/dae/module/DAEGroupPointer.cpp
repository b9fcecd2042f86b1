/*
 * Defines the module's one pointer to its effect group, initially null.
 */
#include "DAEModule.h"

CEffectGroup* gProcessGroup = nullptr;
