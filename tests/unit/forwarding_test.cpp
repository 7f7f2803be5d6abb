// Every forwarded method of both interceptors, over the method tables: the
// real object receives the same arguments the game passed, and the game gets
// the real result and out-parameters back unchanged.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "interception/device_interceptor.h"
#include "interception/direct3d_interceptor.h"
#include "library_fixture.h"

namespace d3d8water::testing {
namespace {

// Distinct argument values for each parameter position, and zeroed buffers for
// out-parameters so that what the real object writes can be compared.
class Arguments {
public:
    // Out-pointers to complete, trivially copyable, non-const types get a zeroed buffer of
    // sizeof(Pointee). Every other type gets a value made from its position, so no two parameters
    // share a value: at position 2 an integer is 1014, a float 3.5, and an input pointer 0x51200.
    template <class T> T make(int position) {
        if constexpr (std::is_pointer_v<T>) {
            using Pointee = std::remove_pointer_t<T>;
            if constexpr (!std::is_const_v<Pointee> && fake::IsComplete<Pointee>::value) {
                if constexpr (std::is_trivially_copyable_v<Pointee>) {
                    // Moving the inner vectors when buffers_ grows keeps their heap data in place,
                    // so pointers handed out earlier stay valid.
                    buffers_.emplace_back(sizeof(Pointee), 0);
                    return reinterpret_cast<T>(buffers_.back().data());
                }
            }
            // An input pointer: a distinct address the runtime never reads.
            return reinterpret_cast<T>(static_cast<std::uintptr_t>(0x51000 + position * 0x100));
        } else if constexpr (std::is_reference_v<T>) {
            // Every reference parameter is bound to the one guid_ member.
            return guid_;
        } else if constexpr (std::is_floating_point_v<T>) {
            return static_cast<T>(1.5 + position);
        } else {
            return static_cast<T>(1000 + position * 7);
        }
    }
    template <class... T> std::tuple<T...> make() {
        int position = 0;
        // The elements of a braced list are evaluated left to right, so position counts 0, 1, 2…
        // in parameter order.
        return std::tuple<T...>{make<T>(position++)...};
    }
    // Zeroes the buffers before each call, so only that call's writes are seen.
    void clearOutputs() {
        for (auto& buffer : buffers_) std::fill(buffer.begin(), buffer.end(), 0);
    }
    // Returns a copy, so an Outcome keeps the bytes as they were after its own call.
    std::vector<std::vector<unsigned char>> outputs() const { return buffers_; }

private:
    std::vector<std::vector<unsigned char>> buffers_;
    GUID guid_{0x12345678, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}};
};

// What one call produced: the real object's log line, result and out-parameters.
struct Outcome {
    std::string line;
    // Wide enough for an HRESULT, a count, or a pointer value.
    std::int64_t result = 0;
    std::vector<std::vector<unsigned char>> outputs;
};

template <class Interface>
using Call = std::function<Outcome(Interface* target, Arguments& arguments, fake::Runtime& runtime)>;

// Clears the log and outputs first, so the last log line and the buffers come from this call
// alone. A void method leaves the result at 0, and a pointer result is stored through intptr_t.
template <class Result, class Target, class Tuple, class Method>
Outcome invoke(Target* target, Tuple& args, Arguments& arguments, fake::Runtime& runtime, Method method) {
    runtime.log.clear();
    arguments.clearOutputs();
    Outcome outcome;
    if constexpr (std::is_void_v<Result>) {
        std::apply([&](auto&... a) { (target->*method)(a...); }, args);
    } else if constexpr (std::is_pointer_v<Result>) {
        outcome.result = reinterpret_cast<std::intptr_t>(std::apply([&](auto&... a) { return (target->*method)(a...); }, args));
    } else {
        outcome.result = static_cast<std::int64_t>(std::apply([&](auto&... a) { return (target->*method)(a...); }, args));
    }
    outcome.line = runtime.log.lines().empty() ? "(no call)" : runtime.log.lines().back();
    outcome.outputs = arguments.outputs();
    return outcome;
}

template <class Interface> struct Method {
    std::string name;
    // The method's position in its list, counted from 0; distinctResult derives the scripted
    // answer from it.
    int slot;
    // Calls the method on `target` with the same arguments every time.
    std::function<Outcome(Interface*, fake::Runtime&)> call;
};

// A method's arguments, made once so that every call passes the same values.
template <class... T> struct Bound {
    Arguments arguments;
    std::tuple<T...> args;
    // arguments is declared before args, so it is built first and the out-pointers in args point
    // into its buffers.
    Bound() : args(arguments.template make<T...>()) {}
};

// The shared_ptr means every copy of the std::function uses one Bound; a copied Bound would keep
// args pointing into the other copy's buffers. slot++ counts in the caller's local slot.
#define METHOD_ENTRY(Interface, result, name, ...)                                                    \
    methods.push_back({#name, slot++,                                                                 \
                       [bound = std::make_shared<Bound<D3D8_TYPES(__VA_ARGS__)>>()](                  \
                           Interface* target, fake::Runtime& runtime) {                               \
                           return invoke<result>(target, bound->args, bound->arguments, runtime,      \
                                                 &Interface::name);                                   \
                       }});
#define DEVICE_METHOD(result, name, ...) METHOD_ENTRY(IDirect3DDevice8, result, name, __VA_ARGS__)
#define DIRECT3D_METHOD(result, name, ...) METHOD_ENTRY(IDirect3D8, result, name, __VA_ARGS__)

std::vector<Method<IDirect3DDevice8>> deviceMethods() {
    std::vector<Method<IDirect3DDevice8>> methods;
    int slot = 0;
    D3D8_DEVICE_ALL_METHODS(DEVICE_METHOD)
    return methods;
}

std::vector<Method<IDirect3D8>> direct3DMethods() {
    std::vector<Method<IDirect3D8>> methods;
    int slot = 0;
    D3D8_DIRECT3D_ALL_METHODS(DIRECT3D_METHOD)
    return methods;
}

bool replacedOnDevice(const std::string& name) {
    static const std::vector<std::string> replaced = {INTERCEPTION_REPLACED_DEVICE_METHODS};
    return std::find(replaced.begin(), replaced.end(), name) != replaced.end();
}

bool replacedOnDirect3D(const std::string& name) {
    static const std::vector<std::string> replaced = {INTERCEPTION_REPLACED_DIRECT3D_METHODS};
    return std::find(replaced.begin(), replaced.end(), name) != replaced.end();
}

// A result the real object gives for this slot and no other: a failure code
// for HRESULT methods, a distinct number for the others.
std::int64_t distinctResult(int slot) { return static_cast<std::int64_t>(0x88760000u + 0x40u + slot); }

template <class Interface>
void expectForwarded(const Method<Interface>& method, Interface* real, Interface* interceptor,
                     fake::Runtime& runtime, const std::string& realName) {
    // The method name is attached to any failure reported while this check runs.
    SCOPED_TRACE(method.name);
    // The same scripted answer is given both to the direct call and to the call through the
    // interceptor, so their results can only differ if the interceptor changes them.
    runtime.scripts.always(method.name, distinctResult(method.slot));
    Outcome direct = method.call(real, runtime);
    Outcome forwarded = method.call(interceptor, runtime);
    // Clears the script, so it does not carry over to the next method.
    runtime.scripts.clear();

    // rfind(…, 0) == 0 is a starts-with test: the call reached the real object with that name and
    // not another.
    ASSERT_EQ(forwarded.line.rfind(realName + "." + method.name + "(", 0), 0u) << forwarded.line;
    EXPECT_EQ(forwarded.line, direct.line);
    EXPECT_EQ(forwarded.result, direct.result);
    EXPECT_EQ(forwarded.outputs, direct.outputs);
    // clearOutputs zeroed every buffer beforehand, so a buffer that does not read all 0xA5 never
    // reached the real object.
    for (const auto& output : forwarded.outputs)
        EXPECT_TRUE(std::all_of(output.begin(), output.end(), [](unsigned char b) { return b == 0xA5; }))
            << "an out-parameter was not passed to the real object";
}

class ForwardingTest : public LibraryTest {};

TEST_F(ForwardingTest, EveryForwardedDeviceMethodReachesTheRealDeviceUnchanged) {
    IDirect3DDevice8* interceptor = createDevice(createDirect3D());
    ASSERT_NE(interceptor, nullptr);
    int forwarded = 0;
    for (const auto& method : deviceMethods()) {
        if (replacedOnDevice(method.name)) continue;
        ++forwarded;
        expectForwarded<IDirect3DDevice8>(method, runtime.device(), interceptor, runtime, "device1");
    }
    // Of the 97 device methods, 11 are replaced and skipped, leaving 86.
    EXPECT_EQ(forwarded, 86);
}

TEST_F(ForwardingTest, EveryForwardedDirect3DMethodReachesTheRealObjectUnchanged) {
    IDirect3D8* interceptor = createDirect3D();
    ASSERT_NE(interceptor, nullptr);
    int forwarded = 0;
    for (const auto& method : direct3DMethods()) {
        if (replacedOnDirect3D(method.name)) continue;
        ++forwarded;
        expectForwarded<IDirect3D8>(method, runtime.direct3D(), interceptor, runtime, "d3d1");
    }
    // Of the 16 methods, 2 are replaced, leaving 14.
    EXPECT_EQ(forwarded, 14);
}

// With two objects of each kind alive, every forwarder of each interceptor
// reaches the object that interceptor was handed out for.
TEST_F(ForwardingTest, WithTwoObjectsAliveEachInterceptorForwardsToItsOwn) {
    IDirect3D8* firstDirect3D = createDirect3D();
    // Each first real object is read just after it is made; the later runtime.direct3D() and
    // runtime.device() calls are paired with the second objects.
    fake::FakeDirect3D* firstRealDirect3D = runtime.direct3D();
    IDirect3D8* secondDirect3D = createDirect3D();
    IDirect3DDevice8* firstDevice = createDevice(firstDirect3D);
    fake::FakeDevice* firstRealDevice = runtime.device();
    IDirect3DDevice8* secondDevice = createDevice(secondDirect3D);
    for (const auto& method : direct3DMethods()) {
        if (replacedOnDirect3D(method.name)) continue;
        expectForwarded<IDirect3D8>(method, firstRealDirect3D, firstDirect3D, runtime, "d3d1");
        expectForwarded<IDirect3D8>(method, runtime.direct3D(), secondDirect3D, runtime, "d3d2");
    }
    for (const auto& method : deviceMethods()) {
        if (replacedOnDevice(method.name)) continue;
        expectForwarded<IDirect3DDevice8>(method, firstRealDevice, firstDevice, runtime, "device1");
        expectForwarded<IDirect3DDevice8>(method, runtime.device(), secondDevice, runtime, "device2");
    }
}

// Once a Release through an interceptor has destroyed its object, every method
// of that interceptor answers without a call and writes nothing.
template <class Interface>
void expectGone(const std::vector<Method<Interface>>& methods, Interface* interceptor, fake::Runtime& runtime) {
    // These methods must answer 0 once their object is gone; all others must answer
    // D3DERR_INVALIDCALL.
    static const std::vector<std::string> answeringZero = {
        "AddRef",          "Release",     "GetAvailableTextureMem", "ShowCursor",    "SetCursorPosition",
        "SetGammaRamp",    "GetGammaRamp", "GetAdapterCount",       "GetAdapterModeCount", "GetAdapterMonitor"};
    for (const auto& method : methods) {
        SCOPED_TRACE(method.name);
        const bool zero = std::count(answeringZero.begin(), answeringZero.end(), method.name) > 0;
        Outcome outcome = method.call(interceptor, runtime);
        // No line logged means the call never reached any real object.
        EXPECT_EQ(outcome.line, "(no call)");
        EXPECT_EQ(outcome.result, zero ? 0 : static_cast<std::int64_t>(D3DERR_INVALIDCALL));
        for (const auto& output : outcome.outputs)
            EXPECT_TRUE(std::all_of(output.begin(), output.end(), [](unsigned char b) { return b == 0; }));
    }
}

TEST_F(ForwardingTest, AnInterceptorWhoseObjectItsReleaseDestroyedAnswersWithoutACall) {
    IDirect3D8* direct3D = createDirect3D();
    IDirect3DDevice8* device = createDevice(direct3D);
    // A count of 0 means this Release dropped the last reference. The device goes before the
    // Direct3D object that made it.
    ASSERT_EQ(device->Release(), 0u);
    ASSERT_EQ(direct3D->Release(), 0u);
    expectGone(deviceMethods(), device, runtime);
    expectGone(direct3DMethods(), direct3D, runtime);
    // Calling the dead interceptors must leave the runtime without a single recorded violation.
    EXPECT_TRUE(runtime.violations().empty());
}

TEST_F(ForwardingTest, TheInterfacesHaveTheirFullMethodCounts) {
    // These totals are what the forwarded counts 86 and 14 are checked against.
    EXPECT_EQ(deviceMethods().size(), 97u);
    EXPECT_EQ(direct3DMethods().size(), 16u);
}

}  // namespace
}  // namespace d3d8water::testing
