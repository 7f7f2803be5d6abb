// D3DXAssembleShaderFromFileA: the file's text assembled as D3DXAssembleShader
// would, diagnostics naming the file as given, and a file that cannot be read
// failing with a text that names it and says why.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "d3dx8_outcome.h"
#include "shader_assembler/assembler.h"

namespace {

namespace fs = std::filesystem;
using d3dx8::ID3DXBuffer;
using d3dx8_test::Outcome;
using d3dx8_test::take;

const std::string kVertex = "vs.1.1\ndef c95, 0.5, 0.5, 0.5, 0.5\nmad oPos, v0, c95, c95\n";

// A scratch folder that is the current directory while the test runs, so that
// files are named relative to it as an engine names them.
class D3dx8AssembleFile : public ::testing::Test {
protected:
    D3dx8AssembleFile() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        directory_ = fs::temp_directory_path() / ("d3dx8_" + std::string(test->name()) + "_" + std::to_string(getpid()));
        fs::create_directories(directory_ / "sub dir");
        previous_ = fs::current_path();
        fs::current_path(directory_);
    }
    ~D3dx8AssembleFile() override {
        fs::current_path(previous_);
        fs::permissions(directory_ / "locked.vsh", fs::perms::owner_all, fs::perm_options::add, ignored_);
        fs::remove_all(directory_);
    }

    static void write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    static Outcome assembleFile(const std::string& name) {
        ID3DXBuffer* constants = nullptr;
        ID3DXBuffer* code = nullptr;
        ID3DXBuffer* errors = nullptr;
        const d3dx8::HRESULT result =
            d3dx8::D3DXAssembleShaderFromFileA(name.c_str(), d3dx8::D3DXASM_DEBUG, &constants, &code, &errors);
        return take(result, constants, code, errors);
    }

    fs::path directory_;
    fs::path previous_;
    std::error_code ignored_;
};

// The same file reached by several spellings of its path.
TEST_F(D3dx8AssembleFile, EveryPathSpellingReadsTheFile) {
    const d3d8asm::AssemblyResult expected = d3d8asm::assemble(kVertex);
    write("irr_d3d8_dbg_shader_1.vsh", kVertex);
    write("sub dir/caf\xc3\xa9.vsh", kVertex);
    for (const std::string& name : {std::string("irr_d3d8_dbg_shader_1.vsh"), std::string("./irr_d3d8_dbg_shader_1.vsh"),
                                    (directory_ / "irr_d3d8_dbg_shader_1.vsh").string(),
                                    std::string("sub dir/../irr_d3d8_dbg_shader_1.vsh"), std::string("sub dir/caf\xc3\xa9.vsh")}) {
        SCOPED_TRACE(name);
        const Outcome outcome = assembleFile(name);
        ASSERT_EQ(outcome.result, d3d8::D3D_OK) << outcome.errors;
        EXPECT_FALSE(outcome.errorsGiven);
        EXPECT_EQ(outcome.code, expected.tokens);
        EXPECT_EQ(outcome.constants, expected.constants);
        EXPECT_TRUE(outcome.oneReferenceEach);
    }
}

// Diagnostics name the file as the caller named it.
TEST_F(D3dx8AssembleFile, DiagnosticNamesTheFileAsGiven) {
    write("sub dir/bad.psh", "ps.1.1\ntex t0\nmul r0, t0, v7\n");
    const Outcome outcome = assembleFile("sub dir/bad.psh");
    EXPECT_EQ(outcome.result, d3dx8::D3DXERR_INVALIDDATA);
    EXPECT_FALSE(outcome.codeGiven);
    EXPECT_FALSE(outcome.constantsGiven);
    EXPECT_EQ(outcome.errors, "sub dir/bad.psh:3:13: error: register 'v7' is out of range for ps.1.1 (v0 to v1)\n");
    EXPECT_TRUE(outcome.errorsTerminated);
}

// A file written from a C string with its terminator assembles like the string.
TEST_F(D3dx8AssembleFile, FinalNulIsNotPartOfTheSource) {
    write("terminated.vsh", kVertex + std::string(1, '\0'));
    EXPECT_EQ(assembleFile("terminated.vsh").code, d3d8asm::assemble(kVertex).tokens);
}

// Files that cannot be assembled at all: each names the file and why.
TEST_F(D3dx8AssembleFile, UnreadableFilesFailWithTheReason) {
    fs::create_directory("shader.vsh");
    fs::create_symlink("loop.vsh", "loop.vsh");
    // A sparse file just past the limit: no disk space used.
    { std::ofstream("huge.vsh"); }
    fs::resize_file("huge.vsh", d3d8asm::kMaxSourceBytes + 1);
    const struct {
        std::string name;
        std::string errors;
    } cases[] = {
        {"missing.vsh", "missing.vsh: error: no such file\n"},
        {"sub dir/missing.vsh", "sub dir/missing.vsh: error: no such file\n"},
        {"shader.vsh", "shader.vsh: error: not a plain file (a folder or a device)\n"},
        {"loop.vsh", "loop.vsh: error: cannot look at loop.vsh: Too many levels of symbolic links\n"},
        {"huge.vsh", "huge.vsh: error: the file has 67108865 bytes, more than a shader source may have (67108864)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = assembleFile(c.name);
        EXPECT_EQ(outcome.result, d3dx8::D3DXERR_INVALIDDATA);
        EXPECT_FALSE(outcome.codeGiven);
        EXPECT_FALSE(outcome.constantsGiven);
        EXPECT_EQ(outcome.errors, c.errors);
        EXPECT_TRUE(outcome.errorsTerminated);
    }
}

// Without read permission (root reads every file, so this needs a user).
TEST_F(D3dx8AssembleFile, FileWithoutReadPermissionFails) {
    if (geteuid() == 0) GTEST_SKIP() << "root may read any file";
    write("locked.vsh", kVertex);
    fs::permissions("locked.vsh", fs::perms::none);
    const Outcome outcome = assembleFile("locked.vsh");
    EXPECT_EQ(outcome.result, d3dx8::D3DXERR_INVALIDDATA);
    EXPECT_EQ(outcome.errors, "locked.vsh: error: cannot open locked.vsh: Permission denied\n");
}

TEST_F(D3dx8AssembleFile, NullOrEmptyFileNameIsAnInvalidCall) {
    for (const char* name : {static_cast<const char*>(nullptr), ""}) {
        ID3DXBuffer* code = nullptr;
        ID3DXBuffer* errors = nullptr;
        const Outcome outcome =
            take(d3dx8::D3DXAssembleShaderFromFileA(name, 0, nullptr, &code, &errors), nullptr, code, errors);
        EXPECT_EQ(outcome.result, d3d8::D3DERR_INVALIDCALL);
        EXPECT_FALSE(outcome.codeGiven);
        EXPECT_EQ(outcome.errors, std::string("D3DXAssembleShaderFromFileA: error: SourceFile is ") + (name ? "empty" : "null") + "\n");
    }
}

TEST_F(D3dx8AssembleFile, ArgumentsAreCheckedBeforeTheFileIsRead) {
    ID3DXBuffer* errors = nullptr;
    EXPECT_EQ(d3dx8::D3DXAssembleShaderFromFileA("missing.vsh", 0, nullptr, nullptr, &errors), d3d8::D3DERR_INVALIDCALL);
    EXPECT_EQ(take(0, nullptr, nullptr, errors).errors, "D3DXAssembleShaderFromFileA: error: Code is null\n");
}

}  // namespace
