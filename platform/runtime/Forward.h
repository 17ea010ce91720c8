#pragma once

// Forward declarations of the runtime, for headers that only pass these around.
class Exception;
class EAbort;
class EConvertError;
class EOutOfResources;
