// The administrator's settings file is the machine-wide hive of the
// registry's stand-in: the setting is a value under the program's key path.
#include "GDeviceIDs.h"

#include "GApplicationBrain.h"
#include "Registry.h"

std::wstring GDeviceIDs::OSReadAdministratorSetting(const std::wstring& key)
{
    return Registry::ReadString(Registry::kLocalMachine, GApplicationBrain::OSGetRegistryRoot(), key);
}
