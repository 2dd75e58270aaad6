#include "GPreferences.h"

GPreferences::GPreferences() = default;

GPreferences::~GPreferences() = default;
