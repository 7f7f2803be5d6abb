/*
 * Exercises D3DXCreateTextureFromFileA against a fake Direct3D runtime that logs every device call
 * by object name. Each test writes a DDS file into a scratch current directory, often one built by
 * DdsBuilder, and loads it by bare name. The checks cover the fake's log of CreateTexture,
 * LockRect and UnlockRect calls, the bytes of each level of the texture it made, and the reference
 * counts. The cases cover levels copied from the file and completed by box filtering, formats
 * converted or decoded, the retry when the device refuses a format, device failures that must
 * leave nothing held, and files or arguments that are rejected before any device call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "d3dx/block_decode.h"
#include "d3dx/mip_generation.h"
#include "d3dx/texture_from_file.h"
#include "d3dx_dds_builder.h"
#include "dds_writer.h"
#include "fake/fake_runtime.h"
#include "mip_chain.h"
#include "platform/byte_order.h"

namespace d3d8water {
namespace {

using d3dx_test::countingBytes;
using d3dx_test::DdsBuilder;
namespace fs = std::filesystem;

// A fake device, and a scratch directory that is the current directory while
// the test runs, so that files are read by bare name as the game's are.
class D3dxTextureFromFile : public ::testing::Test {
protected:
    // Creates a 64 x 64 windowed device through the fake, without checking CreateDevice's result.
    // runtime.device() then hands back that device. The log is cleared afterwards, so each test
    // sees only the loader's calls.
    D3dxTextureFromFile() {
        D3DPRESENT_PARAMETERS params{};
        params.BackBufferWidth = 64;
        params.BackBufferHeight = 64;
        params.Windowed = 1;
        IDirect3DDevice8* created = nullptr;
        runtime.make<fake::FakeDirect3D>("d3d1", D3D_SDK_VERSION)
            ->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, 0, &params, &created);
        device = runtime.device();
        runtime.log.clear();

        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name together with the fixture's address keeps the directories of different
        // tests apart.
        directory = fs::temp_directory_path() / ("d3dx_" + std::string(test->name()) + "_" +
                                                 std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::create_directories(directory);
        previousDirectory = fs::current_path();
        fs::current_path(directory);
    }

    // The old current directory is restored first, so that the scratch directory is no longer the
    // current one when it is removed.
    ~D3dxTextureFromFile() override {
        fs::current_path(previousDirectory);
        fs::remove_all(directory);
    }

    void writeFile(const std::string& name, const std::vector<BYTE>& bytes) {
        std::ofstream out(directory / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Every load reuses the same file name, so each call overwrites the file written by the
    // previous one. The texture lands in the texture member.
    HRESULT load(const std::vector<BYTE>& file) {
        writeFile("texture.dds", file);
        return D3DXCreateTextureFromFileA(device, "texture.dds", &texture);
    }

    // The dynamic_cast gives null when the runtime's object at that address is not a fake texture.
    fake::FakeTexture* fakeTexture() const { return dynamic_cast<fake::FakeTexture*>(runtime.objectAt(texture)); }

    std::vector<BYTE> levelBytes(UINT level) const { return fakeTexture()->level(level)->bytes(); }

    // Every texture the loader made has been given back.
    void expectNoTextureAlive() const {
        // Goes over every object the runtime has made, released ones included, so a texture still
        // alive names itself in the failure message.
        for (const fake::FakeObject* object : runtime.objects())
            if (dynamic_cast<const fake::FakeTexture*>(object)) EXPECT_FALSE(object->alive()) << object->name();
    }

    // CreateTexture lines without their last argument, the address of the out-parameter.
    std::vector<std::string> createCalls() const {
        // Cutting at the last comma and adding back ")" drops the out-parameter's address, which
        // differs from run to run, so the lines can be compared as fixed text.
        std::vector<std::string> calls;
        for (const std::string& line : runtime.log.only({"CreateTexture"}))
            calls.push_back(line.substr(0, line.rfind(',')) + ")");
        return calls;
    }

    fake::Runtime runtime;
    fake::FakeDevice* device = nullptr;
    IDirect3DTexture8* texture = reinterpret_cast<IDirect3DTexture8*>(0x1234);  // must be overwritten
    fs::path directory;
    fs::path previousDirectory;
};

TEST_F(D3dxTextureFromFile, UploadsTheLevelsGivenAndTheLevelsMadeIntoAManagedTexture) {
    // 8 x 4 A8R8G8B8 carrying two of its four levels.
    DdsBuilder builder(D3DFMT_A8R8G8B8, 8, 4);
    builder.mipMapCount = 2;
    // Level 0 takes 8 * 4 * 4 = 128 bytes and level 1 takes 4 * 2 * 4 = 32 bytes.
    builder.data = countingBytes(128 + 32);
    ASSERT_EQ(load(builder.bytes()), D3D_OK);
    ASSERT_NE(fakeTexture(), nullptr);

    // Four levels are requested although the file carries two, because the larger side, 8, halves
    // three times before reaching 1.
    EXPECT_EQ(createCalls(), (std::vector<std::string>{"device1.CreateTexture(8, 4, 4, 0, 21, 1)"}));
    // Each level locked whole, then unlocked, in order.
    const std::vector<std::string> lockSequence = runtime.log.only({"LockRect", "UnlockRect"});
    ASSERT_EQ(lockSequence.size(), 8u);
    for (UINT level = 0; level < 4; ++level) {
        // rfind(prefix, 0) == 0 tests whether the line starts with the prefix. The null rectangle
        // and the flags of 0 are checked on the next line.
        EXPECT_EQ(lockSequence[2 * level].rfind("texture1.LockRect(" + std::to_string(level) + ", ", 0), 0u);
        EXPECT_NE(lockSequence[2 * level].find(", null, 0)"), std::string::npos);
        EXPECT_EQ(lockSequence[2 * level + 1], "texture1.UnlockRect(" + std::to_string(level) + ")");
    }

    fake::FakeTexture& created = *fakeTexture();
    EXPECT_EQ(created.pool(), D3DPOOL_MANAGED);
    EXPECT_EQ(created.usage(), 0u);
    ASSERT_EQ(created.levelCount(), 4u);
    EXPECT_EQ(levelBytes(0), countingBytes(128));
    // Level 1 must be exactly the file's trailing 32 bytes.
    EXPECT_EQ(levelBytes(1), std::vector<BYTE>(builder.data.begin() + 128, builder.data.end()));
    const PixelFormatInfo& argb = *findPixelFormat(D3DFMT_A8R8G8B8);
    // Levels 2 and 3 (2 x 1 and 1 x 1) must match boxFilterLevel applied to the level above, so
    // this checks how the levels are chained rather than the filter's arithmetic.
    EXPECT_EQ(levelBytes(2), boxFilterLevel(argb, 4, 2, levelBytes(1)));
    EXPECT_EQ(levelBytes(3), boxFilterLevel(argb, 2, 1, levelBytes(2)));
    EXPECT_FALSE(created.level(3)->locked());
    EXPECT_EQ(created.references(), 1u);  // the caller's
}

// textureFormat is the format that level 0 must report. levelZeroAsInFile is false where the
// loader converts the pixels, so the uploaded bytes differ from the file.
struct DeviceFormatCase {
    D3DFORMAT fileFormat;
    UINT levelsInFile;  // of a 4 x 4 image, whose full chain has 3
    std::size_t bytesInFile;
    D3DFORMAT textureFormat;
    bool levelZeroAsInFile;
};

TEST_F(D3dxTextureFromFile, CreatesTheTextureInTheFormatEachFileNeeds) {
    // The byte counts follow from a 4 x 4 image: 64, 48, 32 or 16 for 4, 3, 2 or 1 bytes per
    // pixel. A DXT1 file holds one 8-byte block per level for 4 x 4, 2 x 2 and 1 x 1, which gives
    // 24, and the other DXT formats use 16-byte blocks, which gives 48. The cases show that a
    // block format keeps its format only when the file carries all 3 levels. DXT1 with 1 level and
    // DXT5 with 2 levels come out as A8R8G8B8, and R8G8B8 comes out as X8R8G8B8.
    const DeviceFormatCase cases[] = {
        {D3DFMT_A8R8G8B8, 1, 64, D3DFMT_A8R8G8B8, true},   {D3DFMT_X8R8G8B8, 1, 64, D3DFMT_X8R8G8B8, true},
        {D3DFMT_R8G8B8, 1, 48, D3DFMT_X8R8G8B8, false},    {D3DFMT_R5G6B5, 1, 32, D3DFMT_R5G6B5, true},
        {D3DFMT_X1R5G5B5, 1, 32, D3DFMT_X1R5G5B5, true},   {D3DFMT_A1R5G5B5, 1, 32, D3DFMT_A1R5G5B5, true},
        {D3DFMT_A4R4G4B4, 1, 32, D3DFMT_A4R4G4B4, true},   {D3DFMT_A8, 1, 16, D3DFMT_A8, true},
        {D3DFMT_L8, 1, 16, D3DFMT_L8, true},               {D3DFMT_A8L8, 1, 32, D3DFMT_A8L8, true},
        {D3DFMT_DXT1, 3, 24, D3DFMT_DXT1, true},           {D3DFMT_DXT2, 3, 48, D3DFMT_DXT2, true},
        {D3DFMT_DXT3, 3, 48, D3DFMT_DXT3, true},           {D3DFMT_DXT4, 3, 48, D3DFMT_DXT4, true},
        {D3DFMT_DXT5, 3, 48, D3DFMT_DXT5, true},           {D3DFMT_DXT1, 1, 8, D3DFMT_A8R8G8B8, false},
        {D3DFMT_DXT5, 2, 32, D3DFMT_A8R8G8B8, false},
    };
    for (const DeviceFormatCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "file format " << c.fileFormat << ", " << c.levelsInFile << " level(s)");
        DdsBuilder builder(c.fileFormat, 4, 4);
        builder.mipMapCount = c.levelsInFile;
        builder.data = countingBytes(c.bytesInFile, 3);
        ASSERT_EQ(load(builder.bytes()), D3D_OK);
        D3DSURFACE_DESC desc{};
        ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
        EXPECT_EQ(desc.Format, c.textureFormat);
        // Every case ends with the full 3 levels, however many the file held.
        EXPECT_EQ(texture->GetLevelCount(), 3u);
        const std::vector<BYTE> level0 = levelBytes(0);
        if (c.levelZeroAsInFile)
            EXPECT_EQ(level0, std::vector<BYTE>(builder.data.begin(), builder.data.begin() + level0.size()));
        // Each texture is released here, so that the check at the end can expect none to remain
        // alive.
        texture->Release();
    }
    // R8G8B8 rows widened with X = 0xFF.
    DdsBuilder rgb(D3DFMT_R8G8B8, 1, 1);
    rgb.data = {0x10, 0x20, 0x30};
    ASSERT_EQ(load(rgb.bytes()), D3D_OK);
    // The three file bytes stay in their order and a fourth byte, 0xFF, follows them.
    EXPECT_EQ(levelBytes(0), (std::vector<BYTE>{0x10, 0x20, 0x30, 0xFF}));
    texture->Release();
    expectNoTextureAlive();
}

TEST_F(D3dxTextureFromFile, RetriesARefusedBlockFormatAsDecodedA8R8G8B8) {
    // The fake fails CreateTexture for any format in this list.
    device->refusedTextureFormats = {D3DFMT_DXT5};
    DdsBuilder builder(D3DFMT_DXT5, 4, 4);
    builder.mipMapCount = 3;
    builder.data = countingBytes(48, 9);
    ASSERT_EQ(load(builder.bytes()), D3D_OK);
    // The first call uses the file's format and the second uses the decoded one. Both ask for 4 x
    // 4 with 3 levels.
    EXPECT_EQ(createCalls(), (std::vector<std::string>{"device1.CreateTexture(4, 4, 3, 0, 0x35545844, 1)",
                                                        "device1.CreateTexture(4, 4, 3, 0, 21, 1)"}));
    ASSERT_EQ(fakeTexture()->levelCount(), 3u);
    const UINT sizes[3] = {4, 2, 1};
    for (UINT level = 0; level < 3; ++level) {
        // Level n is bytes 16n to 16(n + 1) of the file, because each of the 4 x 4, 2 x 2 and 1 x
        // 1 levels fits in one 16-byte block.
        const std::vector<BYTE> block(builder.data.begin() + 16 * level, builder.data.begin() + 16 * (level + 1));
        EXPECT_EQ(levelBytes(level), decodeBlockLevel(D3DFMT_DXT5, sizes[level], sizes[level], block)) << level;
    }
}

TEST_F(D3dxTextureFromFile, FailingDeviceCallsFailTheLoadAndLeaveNothingHeld) {
    DdsBuilder builder(D3DFMT_DXT1, 4, 4);
    builder.mipMapCount = 3;
    builder.data = countingBytes(24);
    // Taken before any load, so each failed load must give back every device reference it took.
    const ULONG deviceReferences = device->references();
    const struct {
        const char* name;
        const char* method;
        HRESULT result;
        bool once;
    } cases[] = {
        {"CreateTexture refused in both formats", "CreateTexture", D3DERR_OUTOFVIDEOMEMORY, false},
        {"first LockRect", "LockRect", D3DERR_INVALIDCALL, true},
        {"first UnlockRect", "UnlockRect", D3DERR_DRIVERINTERNALERROR, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the scripts stops the previous case's always-rule from carrying over into this
        // one.
        runtime.scripts.clear();
        if (c.once)
            runtime.scripts.once(c.method, c.result);
        else
            runtime.scripts.always(c.method, c.result);
        // Resetting the sentinel means a null afterwards proves that this load wrote it.
        texture = reinterpret_cast<IDirect3DTexture8*>(0x1234);
        // The loader must return the device's failure code unchanged.
        EXPECT_EQ(load(builder.bytes()), c.result);
        EXPECT_EQ(texture, nullptr);
        expectNoTextureAlive();
        EXPECT_EQ(device->references(), deviceReferences);
    }
    EXPECT_EQ(createCalls().size(), 2u + 1u + 1u);  // the refusal was retried once as A8R8G8B8
    EXPECT_TRUE(runtime.violations().empty());
}

TEST_F(D3dxTextureFromFile, FilesThatCannotBeReadNeverReachTheDevice) {
    DdsBuilder cube(D3DFMT_A8R8G8B8, 1, 1);
    cube.caps2 = 0xFE00;
    cube.data = countingBytes(24);
    DdsBuilder truncated(D3DFMT_A8R8G8B8, 2, 2);
    // A 2 x 2 A8R8G8B8 level needs 16 bytes, so 15 is one short.
    truncated.data = countingBytes(15);
    writeFile("cube.dds", cube.bytes());
    writeFile("truncated.dds", truncated.bytes());
    // The empty file does not even hold the four-byte magic.
    writeFile("empty.dds", {});
    const struct {
        const char* name;
        HRESULT expected;
    } cases[] = {
        {"missing.dds", D3DERR_NOTFOUND},
        {"cube.dds", D3DERR_NOTAVAILABLE},
        {"truncated.dds", D3DERR_INVALIDCALL},
        {"empty.dds", D3DERR_INVALIDCALL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        texture = reinterpret_cast<IDirect3DTexture8*>(0x1234);
        EXPECT_EQ(D3DXCreateTextureFromFileA(device, c.name, &texture), c.expected);
        EXPECT_EQ(texture, nullptr);
    }
    texture = reinterpret_cast<IDirect3DTexture8*>(0x1234);
    // cube.dds exists, yet a null device yields INVALIDCALL rather than cube.dds's NOTAVAILABLE,
    // so the argument checks come before the file is read.
    EXPECT_EQ(D3DXCreateTextureFromFileA(nullptr, "cube.dds", &texture), D3DERR_INVALIDCALL);
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(D3DXCreateTextureFromFileA(device, nullptr, &texture), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateTextureFromFileA(device, "cube.dds", nullptr), D3DERR_INVALIDCALL);
    // None of the rejected files or arguments reached any device method.
    EXPECT_TRUE(runtime.log.lines().empty());
}

TEST_F(D3dxTextureFromFile, LoadsTheNormalMapGeneratorsFilesUnchanged) {
    normal_maps::Image top;
    top.size = 8;
    // The pixels increase by 0x00030507 with each index, so no two of the 64 pixels are equal.
    for (int i = 0; i < 64; ++i) top.pixels.push_back(0x80000000u + 0x00030507u * static_cast<std::uint32_t>(i));
    const std::vector<normal_maps::Image> chain = normal_maps::mipChain(top);
    writeFile("water_normal_0.dds", normal_maps::ddsFile(chain));
    ASSERT_EQ(D3DXCreateTextureFromFileA(device, "water_normal_0.dds", &texture), D3D_OK);
    // The level count equals the chain's length, so the file already holds every level and the
    // loader generates none.
    ASSERT_EQ(fakeTexture()->levelCount(), chain.size());
    for (UINT level = 0; level < chain.size(); ++level) {
        std::vector<BYTE> expected;
        // Each pixel is written little-endian, so a match shows that the loader uploads the file's
        // bytes without converting them.
        for (std::uint32_t pixel : chain[level].pixels) byte_order::appendLittleEndian(expected, pixel);
        EXPECT_EQ(levelBytes(level), expected) << "level " << level;
    }
}

}  // namespace
}  // namespace d3d8water
