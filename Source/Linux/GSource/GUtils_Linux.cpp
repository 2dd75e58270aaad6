#include "GUtils.h"
