/*
 * Checks, from a table of renderer names, which ones SoftwareGl::Named takes for a software
 * rasteriser.
 */
#include "window/sdl/SoftwareGl.h"

#include <gtest/gtest.h>

using engine::detail::SoftwareGl;

// What Mesa's software rasterisers and real GPUs' drivers call themselves (GL_RENDERER).
TEST(SoftwareGl, OnlyTheSoftwareRasterisersAreNamedSo) {
    struct Case {
        const char* glRenderer;
        bool software;
    };
    // Letter case must not matter (LLVMPIPE), and LLVM alone must not count, since the AMD
    // driver's name contains it too. An empty name is not software.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"LLVMPIPE", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-9-amd64)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"virgl", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(SoftwareGl::Named(c.glRenderer), c.software) << c.glRenderer;
}
