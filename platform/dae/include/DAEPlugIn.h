// Everything a module uses of the DAE host library.
#pragma once

#include "CDAEError.h"
#include "CEffectGroup.h"
#include "CEffectProcess.h"
#include "CEffectProcessAS.h"
#include "CEffectType.h"
#include "CPluginControl.h"
#include "CPluginControl_Continuous.h"
#include "CPluginControl_Discrete.h"
#include "CPluginControl_OnOff.h"
#include "CProcess.h"
#include "DAEModule.h"
#include "DAENameList.h"
#include "FicGestalt.h"
#include "dae_host_ext.h"
#include "dae_types.h"
