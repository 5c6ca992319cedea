#include "engine/platform/DurableFile.h"

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "PlatformTestFolder.h"

using engine::DurableFile;
namespace fs = std::filesystem;
