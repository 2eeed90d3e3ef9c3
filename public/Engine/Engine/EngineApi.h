// What the Engine library exports. Our own targets compile with
// ENGINE_EXPORTS; game clients that load Engine.dll see the imports.
#pragma once

#if defined(_WIN32)
#  if defined(ENGINE_EXPORTS)
#    define ENGINE_API __declspec(dllexport)
#  else
#    define ENGINE_API __declspec(dllimport)
#  endif
#else
#  define ENGINE_API __attribute__((visibility("default")))
#endif
