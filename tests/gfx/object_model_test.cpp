// Counts, names, list links, trees and the managers' life cycle of the engine objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/critical_section.hpp"
#include "gfx/object_model.hpp"

namespace {

// Counts references for a manager under test. The count starts at one, the test's own, so a
// manager that holds the device shows 2 and its end brings back 1. The tests put it on the stack,
// so Release only counts down and deletes nothing.
class FakeDevice final : public EngineDevice {
public:
    uint32_t AddRef() override { return ++refs; }
    uint32_t Release() override { return --refs; }
    void* GetFocusWindow() override { return window; }
    uint32_t refs = 1;
    // Any non-null address will do, since the window is only compared and never dereferenced; the
    // counter's address is at hand and unique to this device.
    void* window = &refs;
};

// Records its life and the broadcasts it hears.
class Probe final : public CDeviceObject {
public:
    // Both pointers are kept as given, so the log must outlive the probe and the tag must stay
    // valid until the destructor has written it. The tests declare the log before the manager and
    // pass string literals as tags.
    Probe(CBaseMgr* mgr, std::vector<std::string>* log, const char* tag) : CDeviceObject(mgr), log_(log), tag_(tag) {}
    ~Probe() override { log_->push_back(std::string("dead ") + tag_); }
    void OnLostDevice() override { log_->push_back(std::string("lost ") + tag_); }
    void OnResetDevice() override { log_->push_back(std::string("reset ") + tag_); }

private:
    std::vector<std::string>* log_;
    const char* tag_;
};

// A tree node without a manager. It reports its death through the shared counter, because the test
// can't read a node once it is destroyed.
class Node final : public CBaseObject {
public:
    explicit Node(int* deaths) : deaths_(deaths) {}
    ~Node() override { ++*deaths_; }

private:
    int* deaths_;
};

} // namespace

TEST(ObjectModel, NewObjectsAndDeviceObjectsJoinTheirManager) {
    FakeDevice dev;
    std::vector<std::string> log;
    auto* mgr = new CDeviceObjectMgr(&dev);
    EXPECT_EQ(dev.refs, 2u);
    EXPECT_EQ(mgr->refCount, 1);

    auto* a = new Probe(mgr, &log, "a");
    EXPECT_EQ(a->refCount, 1);
    EXPECT_STREQ(a->name, "");
    EXPECT_EQ(mgr->tail, a);
    // Each object holds a reference on its manager: one from the creator plus one for a gives 2,
    // and b makes it 3.
    EXPECT_EQ(mgr->refCount, 2);
    auto* b = new Probe(mgr, &log, "b");
    EXPECT_EQ(mgr->head, a);
    EXPECT_EQ(mgr->tail, b);
    EXPECT_EQ(mgr->count, 2);
    EXPECT_EQ(mgr->refCount, 3);
    EXPECT_EQ(b->GetDevicePointer(), &dev);
    EXPECT_EQ(b->GetFocusWindow(), dev.window);

    // GetDevice hands out a reference of the caller's own (2 becomes 3). Without the Release
    // below, the last check of this test would find 2 instead of 1.
    EngineDevice* got = nullptr;
    EXPECT_TRUE(mgr->GetDevice(&got));
    EXPECT_EQ(got, &dev);
    EXPECT_EQ(dev.refs, 3u);
    got->Release();

    mgr->OnLostDevice();
    mgr->OnResetDevice();
    EXPECT_EQ(log, (std::vector<std::string>{"lost a", "lost b", "reset a", "reset b"}));

    // Released to zero: destroyed, unlinked, and the manager's count drops.
    EXPECT_EQ(a->Release(), 0);
    EXPECT_EQ(mgr->head, b);
    EXPECT_EQ(b->listPrev, nullptr);
    EXPECT_EQ(mgr->refCount, 2);
    // The delete goes ahead although the count still stands at 2. It drops b's only reference, so
    // b dies here too and must not be touched afterwards.
    delete mgr;
    EXPECT_EQ(log.back(), "dead b");
    EXPECT_EQ(dev.refs, 1u);
}

TEST(ObjectModel, ManagerWithoutDevice) {
    CBaseMgr mgr(nullptr);
    // Seeded with a recognisable non-null address that is never dereferenced, so a failing
    // GetDevice that wrote null would be noticed.
    EngineDevice* out = reinterpret_cast<EngineDevice*>(&mgr);
    EXPECT_FALSE(mgr.GetDevice(&out));
    EXPECT_EQ(out, reinterpret_cast<EngineDevice*>(&mgr)); // untouched
    EXPECT_EQ(mgr.GetDevicePointer(), nullptr);
    EXPECT_EQ(mgr.GetFocusWindow(), nullptr);
    CDeviceObjectMgr empty(nullptr);
    empty.OnLostDevice(); // nothing to tell
    EXPECT_EQ(empty.count, 0);

    std::vector<std::string> log;
    auto* orphan = new Probe(nullptr, &log, "orphan");
    EXPECT_EQ(orphan->GetDevicePointer(), nullptr);
    EXPECT_EQ(orphan->GetFocusWindow(), nullptr);
    orphan->Release();
    EXPECT_EQ(log, std::vector<std::string>{"dead orphan"});
}

TEST(ObjectModel, ListRemovalInEveryLinkCase) {
    // The list is filled with count objects, the one at index removed is taken out, and left names
    // the indices that must remain, in order.
    struct Case {
        int count;
        int removed;
        std::vector<int> left;
    };
    const Case cases[] = {
        {1, 0, {}},     // no previous, no next
        {3, 0, {1, 2}}, // the head
        {3, 2, {0, 1}}, // the tail
        {3, 1, {0, 2}}, // in the middle
    };
    for (const Case& c : cases) {
        CBaseList list;
        std::vector<CBaseObject*> objs;
        for (int i = 0; i < c.count; i++) {
            objs.push_back(new CBaseObject);
            list.InsertTail(objs.back());
        }
        list.Remove(objs[c.removed]);
        std::vector<int> walked;
        // Follows the forward links and turns each pointer back into its creation index. For {3,
        // 1} the walk must give 0, 2.
        for (CBaseObject* o = list.head; o; o = o->listNext) {
            for (int i = 0; i < c.count; i++)
                if (objs[i] == o) walked.push_back(i);
        }
        EXPECT_EQ(walked, c.left) << "removing " << c.removed << " of " << c.count;
        EXPECT_EQ(list.count, c.count - 1);
        if (c.left.empty()) {
            EXPECT_EQ(list.head, nullptr);
            EXPECT_EQ(list.tail, nullptr);
        } else {
            EXPECT_EQ(list.head->listPrev, nullptr);
            EXPECT_EQ(list.tail->listNext, nullptr);
            EXPECT_EQ(list.tail, objs[c.left.back()]);
        }
        // The removed object is released along with the others, as each still has its creator's
        // reference. This has to follow the walk, which reads the objects through the list's
        // links.
        for (CBaseObject* o : objs) o->Release(); // the list does not own them
    }
}

TEST(ObjectModel, NamesAreFoundWithoutRegardToCase) {
    FakeDevice dev;
    std::vector<std::string> log;
    auto* mgr = new CDeviceObjectMgr(&dev);
    auto* a = new Probe(mgr, &log, "a");
    auto* b = new Probe(mgr, &log, "b");
    a->SetName("Data\\Title.PNG");
    b->SetName("data\\title.png"); // the first in creation order wins
    // A successful lookup adds a reference, which the next line shows as 2. The caller has to give
    // it back.
    EXPECT_EQ(mgr->FindByName("DATA\\TITLE.png"), a);
    EXPECT_EQ(a->refCount, 2);
    EXPECT_EQ(mgr->FindByName("data\\title.pn"), nullptr);
    // Only ASCII letters fold, byte by byte: other bytes must match exactly.
    b->SetName("\x93\xFA");
    // 0xFA and 0xDA differ by 0x20, just as an ASCII letter pair does, but lie outside the
    // letters. Below, 0x41 and 0x61 are 'A' and 'a' and fold even after the byte 0x83.
    EXPECT_EQ(mgr->FindByName("\x93\xDA"), nullptr);
    b->SetName("\x83\x41");
    EXPECT_EQ(mgr->FindByName("\x83\x61"), b);
    b->Release();

    // 259 characters fit; 260 are refused and the old name stays.
    std::string longest(259, 'x');
    b->SetName(longest.c_str());
    EXPECT_EQ(std::string(b->name), longest);
    b->SetName(std::string(260, 'y').c_str());
    EXPECT_EQ(std::string(b->name), longest);
    EXPECT_EQ(mgr->FindByName(std::string(259, 'X').c_str()), b);
    EXPECT_EQ(mgr->FindByName(std::string(260, 'x').c_str()), nullptr);
    // These return the references taken by the lookups of a at the top and of b by its
    // 259-character name. Each object is then down to one, so the manager's release is the last.
    a->Release();
    b->Release();
    delete mgr; // releases each once more
    EXPECT_EQ(log, (std::vector<std::string>{"dead a", "dead b"}));
}

TEST(ObjectModel, ChildrenDieWithTheirParentUnlessHeldElsewhere) {
    int deaths = 0;
    auto* parent = new Node(&deaths);
    auto* kept = new Node(&deaths);
    auto* loose = new Node(&deaths);
    auto* third = new Node(&deaths);
    // AddChild takes over the creator's reference instead of adding one: loose dies below on a
    // single Release, and the parent's end drops one reference from each child left.
    parent->AddChild(kept);
    parent->AddChild(loose);
    parent->AddChild(third);
    EXPECT_EQ(parent->childCount, 3);
    EXPECT_EQ(parent->firstChild, kept);
    EXPECT_EQ(kept->nextSibling, loose);

    // A child destroyed first unlinks itself from its parent's chain.
    third->AddRef();
    loose->Release();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(parent->childCount, 2);
    EXPECT_EQ(kept->nextSibling, third);

    kept->AddRef();
    parent->Release();
    EXPECT_EQ(deaths, 2); // the parent; both remaining children were held twice
    EXPECT_EQ(kept->parent, nullptr);
    EXPECT_EQ(kept->refCount, 1);
    kept->Release();
    third->Release();
    EXPECT_EQ(deaths, 4);
}

TEST(ObjectModel, DeletingAManagerReleasesItsObjectsThenTheDevice) {
    FakeDevice dev;
    std::vector<std::string> log;
    auto* mgr = new CDeviceObjectMgr(&dev);
    new Probe(mgr, &log, "a");
    new Probe(mgr, &log, "b");
    new Probe(mgr, &log, "c");
    EXPECT_EQ(dev.refs, 2u);
    delete mgr;
    EXPECT_EQ(log, (std::vector<std::string>{"dead a", "dead b", "dead c"}));
    EXPECT_EQ(dev.refs, 1u);
}

TEST(ObjectModel, ManagerDeletionSurvivesChildrenInItsOwnListAndHeldObjects) {
    FakeDevice dev;
    std::vector<std::string> log;
    auto* mgr = new CDeviceObjectMgr(&dev);
    auto* a = new Probe(mgr, &log, "a");
    auto* b = new Probe(mgr, &log, "b"); // a's child: dies with a, while the manager walks its list
    auto* held = new Probe(mgr, &log, "held");
    // b now hangs in two structures with a single reference. Releasing a destroys b as well, so
    // the manager's walk can't rely on a next pointer saved before that release. The log must show
    // b dying just once.
    a->AddChild(b);
    // With two references, held outlives the manager's release and has to be cut loose from it,
    // hence the null manager pointer checked below.
    held->AddRef();
    delete mgr;
    EXPECT_EQ(log, (std::vector<std::string>{"dead a", "dead b"}));
    EXPECT_EQ(held->manager, nullptr);
    EXPECT_EQ(held->GetDevicePointer(), nullptr);
    held->Release(); // no manager to touch any more
    EXPECT_EQ(log.back(), "dead held");
}

TEST(ObjectModel, LastObjectReleasesAManagerThatWasReleased) {
    FakeDevice dev;
    std::vector<std::string> log;
    auto* mgr = new CDeviceObjectMgr(&dev);
    auto* a = new Probe(mgr, &log, "a");
    mgr->Release(); // the creator's reference: the object still holds one
    EXPECT_EQ(mgr->refCount, 1);
    // A chain of last references: a dies and drops the manager's remaining one, the manager dies
    // and returns the device's, 2 to 1. Neither a nor mgr may be used after this line.
    a->Release();
    EXPECT_EQ(dev.refs, 1u);
}

TEST(ObjectModel, ReservedSlotsAnswerFalseAndLocksNest) {
    CBaseObject o;
    EXPECT_FALSE(o.Reserved1(nullptr, nullptr, nullptr));
    EXPECT_FALSE(o.Reserved2(nullptr, nullptr, nullptr));
    {
        CSectionLock outer(texture_lock);
        CSectionLock inner(texture_lock); // the owning thread may take it again
    }
    try {
        CSectionLock held(surface_lock);
        // Unwinding runs the destructor of held before the handler is entered, and that is what
        // leaves the section.
        throw 1;
    } catch (int) {}
    CSectionLock again(surface_lock); // left by the exception
}
