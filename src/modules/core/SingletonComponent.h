#pragma once
// The core module's component singleton: found in the loaded scenes or made on a temporary object,
// a duplicate destroys its own component, Init runs once, and the object survives scene loads.
#include "modules/core/SingletonComponentBase.h"

namespace OrvModule::Core {

template <typename T>
using SingletonComponent = ::detail::SingletonComponentBase<T, true>;

}  // namespace OrvModule::Core
