#pragma once
// The platform's component singleton: one instance per scene, found or made on first use; a
// duplicate destroys its own component and Init runs once. Unlike the core module's, it is not
// kept across scene loads: after a scene change Instance finds or makes the next one.
#include "modules/core/SingletonComponentBase.h"

template <typename T>
using SingletonComponent = ::detail::SingletonComponentBase<T, false>;
