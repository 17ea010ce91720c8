#pragma once

// Forward declarations of the application layer.
class TApplication;
