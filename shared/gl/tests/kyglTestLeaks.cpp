// Mesa's software renderer and fontconfig keep caches and compiled shaders until the process ends; the leak
// check of the sanitizer builds leaves them alone. What this library allocates is still checked.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libOSMesa\nleak:libfontconfig\nleak:libLLVM\n";
}
