// The process-wide state of the probe: the shape the next instance takes and
// every instance made since the last reset.
#include "probe_instance.h"

#include <memory>

namespace probe {
namespace {

struct Registry
{
    std::mutex mutex;
    Shape next;
    std::vector<std::unique_ptr<Instance>> live;
    // Instances that a host may still call after a reset; freed at exit.
    std::vector<std::unique_ptr<Instance>> retired;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

} // namespace

Shape& nextShape()
{
    return registry().next;
}

Instance& registerInstance(audioMasterCallback host)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.live.push_back(std::make_unique<Instance>(r.next, host));
    return *r.live.back();
}

void reset()
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (auto& instance : r.live)
    {
        bool stillHeld = false;
        {
            std::lock_guard<std::mutex> instanceLock(instance->mutex);
            stillHeld = instance->handedOut && !instance->closed;
        }
        if (stillHeld)
        {
            retire(*instance);
            r.retired.push_back(std::move(instance));
        }
    }
    r.live.clear();
    r.next = Shape{};
}

std::vector<Instance*> instances()
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    std::vector<Instance*> all;
    all.reserve(r.live.size());
    for (const auto& instance : r.live)
        all.push_back(instance.get());
    return all;
}

Instance* lastInstance()
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.live.empty() ? nullptr : r.live.back().get();
}

Instance* instanceFor(AEffect* effect)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (const auto& instance : r.live)
        if (&instance->effect == effect)
            return instance.get();
    return nullptr;
}

} // namespace probe
