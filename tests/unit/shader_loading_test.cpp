// Loading compiled shaders: the lines of each load, a shader the platform
// refuses, and files whose token stream would lead the platform past the buffer.
#include "library_fixture.h"
#include "resources/shader_file.h"
#include "resources/shader_loading.h"

namespace d3d8water::testing {
namespace {

// Shorthand for the asset helper: each 32-bit token becomes four little-endian bytes, so a list of
// n tokens gives 4n bytes.
std::vector<unsigned char> bytesOf(const std::vector<DWORD>& tokens) { return AssetDirectory::tokenBytes(tokens); }

TEST(ShaderFileTest, AStreamMustReachItsEndTokenInsideTheFile) {
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        bool whole;
    };
    // Nine bytes: a complete end token followed by one stray byte, which must not stop the stream
    // from counting as whole.
    std::vector<unsigned char> oddTail = bytesOf({0xFFFF0101, 0x0000FFFF});
    oddTail.push_back(0);
    // Seven bytes: the end token loses its last byte, so no complete end token lies inside the
    // file.
    std::vector<unsigned char> cutEnd = bytesOf({0xFFFF0101, 0x0000FFFF});
    cutEnd.pop_back();
    // In the comment cases, the token after the version gives the comment's length in its upper 16
    // bits. For 0x0002FFFE the next two 0x0000FFFF tokens are skipped as comment text, and only
    // the third one ends the stream. For 0x7FFFFFFE the length runs far past the file, so the
    // stream is not whole.
    const Case cases[] = {
        {"version, instruction, end", bytesOf({0xFFFF0101, 0x00000001, 0x800F0000, 0x90E40000, 0x0000FFFF}), true},
        {"trailing bytes after the end", bytesOf({0xFFFF0101, 0x0000FFFF, 0x12345678}), true},
        {"empty", {}, false},
        {"version only", bytesOf({0xFFFF0101}), false},
        {"truncated before the end", bytesOf({0xFFFF0101, 0x00000001, 0x800F0000}), false},
        {"an odd byte after the end", oddTail, true},
        {"cut inside the end token", cutEnd, false},
        {"a version token equal to the end token", bytesOf({0x0000FFFF}), false},
        {"comment skipped by its length", bytesOf({0xFFFF0101, 0x0002FFFE, 0x0000FFFF, 0x0000FFFF, 0x0000FFFF}), true},
        {"end token only inside a comment", bytesOf({0xFFFF0101, 0x0001FFFE, 0x0000FFFF}), false},
        {"comment running past the end", bytesOf({0xFFFF0101, 0x7FFFFFFE, 0x0000FFFF}), false},
    };
    // The case's description is streamed into the failure message, so a failing row names itself.
    for (const Case& c : cases)
        EXPECT_EQ(shaderStreamEndsInside(c.bytes.data(), c.bytes.size()), c.whole) << c.what;
}

// A 12-byte file gives three tokens, and one more end token is appended. The tail after the file's
// own end token (0xABCD here) is kept rather than cut off.
TEST(ShaderFileTest, ThePlatformGetsTheWholeFileAndOneMoreEndToken) {
    std::vector<unsigned char> bytes = bytesOf({0xFFFF0101, 0x0000FFFF, 0xABCD});
    EXPECT_EQ(shaderFunctionBuffer(bytes.data(), bytes.size()),
              (std::vector<DWORD>{0xFFFF0101, 0x0000FFFF, 0xABCD, 0x0000FFFF}));
}

class ShaderLoadingTest : public LibraryTest {
protected:
    // Creating the device writes output and log lines of its own. Draining both here leaves each
    // test seeing only what its own loads produce.
    void SetUp() override {
        createDevice(createDirect3D());
        takeOutput();
        runtime.log.clear();
    }
    IDirect3DDevice8* realDevice() const { return runtime.device(); }
};

TEST_F(ShaderLoadingTest, APixelShaderLoadWritesItsProgressLines) {
    // The default pixel shader is 7 tokens (28 bytes). It is padded with zeros to 1234 bytes so
    // the size line in the output can be told apart from the shader's own length.
    std::vector<unsigned char> big = AssetDirectory::pixelShaderBytes();
    big.resize(1234, 0);  // trailing bytes after the end token
    assets.write("testPS.pso", big);
    HeldPixelShader handle;
    EXPECT_FALSE(loadPixelShader(realDevice(), "testPS.pso", handle));
    // The numbered progress lines surround the name and the file size (1234). The false result
    // means no resource was reported missing.
    EXPECT_EQ(takeOutput(), "1\nattempting to load testPS.pso\n2\n3\n1234\n4\n5\n");
    EXPECT_NE(handle, 0u);
    // The device keeps the 7 tokens up to and including the first end token, not the zero padding.
    EXPECT_EQ(runtime.device()->shaders().at(handle).function.size(), 7u);
}

TEST_F(ShaderLoadingTest, ARefusedShaderWritesItsErrorAndLoadingGoesOn) {
    // Each scripted result applies once. Only the first CreatePixelShader and the first
    // CreateVertexShader are refused, and later calls go through.
    runtime.scripts.once("CreatePixelShader", D3DERR_INVALIDCALL);
    runtime.scripts.once("CreateVertexShader", D3DERR_INVALIDCALL);
    HeldPixelShader pixel;
    HeldVertexShader vertex;
    loadPixelShader(realDevice(), "testPS.pso", pixel);
    loadPixelShader(realDevice(), "testPS_night.pso", pixel);
    loadVertexShader(realDevice(), "testVS.vso", vertex);
    // The first pixel load prints its error between the size (28) and the closing lines, then the
    // second pixel load finishes normally. Vertex loads write no numbered lines, only the name and
    // the error.
    EXPECT_EQ(takeOutput(),
              "1\nattempting to load testPS.pso\n2\n3\n28\nError creating shader\n4\n5\n"
              "1\nattempting to load testPS_night.pso\n2\n3\n28\n4\n5\n"
              "attempting to load testVS.vso\nError creating shader\n");
    // All three loads reached the device: two pixel creates and one vertex create. A refusal
    // therefore does not stop the loads that follow it.
    EXPECT_EQ(runtime.log.only({"CreatePixelShader", "CreateVertexShader"}).size(), 3u);
    // Whatever the refusal left in the handle (the fake leaves 0xA5A5A5A5) is no shader.
    EXPECT_EQ(vertex, 0u);
}

// An empty file, three bytes that do not make up one whole token, and a vertex stream with no end
// token. Each must be rejected before any create call.
TEST_F(ShaderLoadingTest, AStreamWithoutItsEndIsNeverHandedToThePlatform) {
    const std::vector<unsigned char> broken[] = {
        {},
        {0x01, 0x01, 0xFF},
        bytesOf({0xFFFE0101, 0x00000001, 0xC00F0000}),
    };
    for (const auto& bytes : broken) {
        // The same file name is rewritten on each pass, so the loader always reads the broken
        // bytes of the current case.
        assets.write("testVS.vso", bytes);
        HeldVertexShader handle;
        loadVertexShader(realDevice(), "testVS.vso", handle);
        EXPECT_EQ(takeOutput(), "attempting to load testVS.vso\nError creating shader\n");
        EXPECT_EQ(handle, 0u);
    }
    // No create call was logged and no violation was recorded, which shows the broken buffers
    // never reached the device.
    EXPECT_EQ(runtime.log.only({"CreateVertexShader"}).size(), 0u);
    EXPECT_TRUE(runtime.violations().empty());
}

// A file that does not open is reported to the caller, which decides whether
// the game ends (at the set-up) or the effect stays off (at a return); the
// load stops at the line that names the file.
TEST_F(ShaderLoadingTest, AFileThatDoesNotOpenIsAMissingResource) {
    // Both files are removed after the fixture created them, so opening them fails.
    assets.remove("testPS_night.pso");
    assets.remove("testVS.vso");
    HeldPixelShader pixel;
    HeldVertexShader vertex;
    const MissingResource pixelMissing = loadPixelShader(realDevice(), "testPS_night.pso", pixel);
    const MissingResource vertexMissing = loadVertexShader(realDevice(), "testVS.vso", vertex);
    for (const MissingResource& missing : {pixelMissing, vertexMissing}) {
        ASSERT_TRUE(missing);
        EXPECT_STREQ(missing.text, "Can't load shader");
        EXPECT_STREQ(missing.caption, "Can't load");
    }
    // Output ends at each name line: nothing after the open is attempted.
    EXPECT_EQ(takeOutput(), "1\nattempting to load testPS_night.pso\nattempting to load testVS.vso\n");
    EXPECT_EQ(runtime.log.lines(), std::vector<std::string>{});
    // The loader itself shows no message box. The caller receives the text and caption and decides
    // what to do.
    EXPECT_EQ(os::native::doubles().messageBoxes, "");
}

// The sunset pixel shader is rewritten on disk after the device exists. A Reset must read the new
// bytes rather than keep the old function.
TEST_F(ShaderLoadingTest, AShaderChangedOnDiskIsReadAgainAtTheNextReset) {
    IDirect3DDevice8* device = createDevice(createDirect3D());
    // The version token differs from the default file's. The trailing 0 after the end token lets
    // the test check that the device keeps only the tokens up to the end.
    std::vector<DWORD> replacement = {0xFFFF0104, 0x00000001, 0x800F0000, 0xB0E40000, 0x0000FFFF, 0};
    assets.write("testPS_sunset.pso", bytesOf(replacement));
    device->TestCooperativeLevel();
    D3DPRESENT_PARAMETERS params = presentParameters(640, 480);
    ASSERT_EQ(device->Reset(&params), D3D_OK);
    // With the trailing zero dropped, the expected function is the five tokens from the version
    // through the end token.
    replacement.pop_back();
    EXPECT_EQ(runtime.device()->shaders().at(effect().sunsetPixelShader).function, replacement);
}

}  // namespace
}  // namespace d3d8water::testing
