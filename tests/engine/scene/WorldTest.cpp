// Frame loop order, scene freezing and routine lifetimes.
#include <gtest/gtest.h>

#include "engine/scene/MeshRenderer.h"
#include "engine/scene/SingleInstance.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Drives a World by hand with fixed frame times and checks what its components and routines did.
// Recorder hooks and the NoteFrames routines append to one list through this pointer, which the
// fixture aims at its own events vector for the length of a test, so call order can be compared as
// a list of strings. Other tests pass pointers to local counters or flags into routines, and use
// Handles to see which objects outlive a scene change. Nothing moves between calls to Step, so
// every check sits at a known game time.
std::vector<std::string>* journal = nullptr;

// Turns each hook into one "tag:hook" entry, so "a" being updated reads "a:update". The tag tells
// several recorders apart in the shared journal.
class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void Start() override { Note("start"); }
    void FixedUpdate() override { Note("fixed"); }
    void Update() override { Note("update"); }
    void LateUpdate() override { Note("late"); }
    void OnDestroy() override { Note("destroy"); }
    void OnApplicationEvent(AppEvent e) override { Note(AppEventName(e)); }

private:
    // Hooks can run with no fixture listening, so a null journal drops the entry instead of being
    // written through.
    void Note(const std::string& what) {
        if (journal) journal->push_back(tag_ + ":" + what);
    }
    std::string tag_;
};

// Two single shared instances that differ in what happens to a copy placed under a parent.
class Kept : public Component, public SingleInstance<Kept> {
public:
    // AddComponent runs Awake before it returns, so the claim is settled by the time a scene's
    // builder ends. AtTopLevel moves the object out from under its parent and keeps it across
    // scene changes.
    void Awake() override { Claim(this, Keep::AtTopLevel); }
};
class KeptAtTopOnly : public Component, public SingleInstance<KeptAtTopOnly> {
public:
    // With OnlyAtTopLevel a copy under a parent still becomes the instance, but stays where it was
    // placed and goes when that parent goes.
    void Awake() override { Claim(this, Keep::OnlyAtTopLevel); }
};

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &events; }
    // Cleared before the fixture and its events vector are destroyed, so the global never points
    // at a dead list.
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> events;
};

TEST_F(WorldTest, HooksRunInFrameOrder) {
    World world;
    auto* o = world.CreateObject("A");
    o->AddComponent<Recorder>("a");
    // Awake and OnEnable have run by the time AddComponent returns; Start is missing here because
    // it waits for the first Step.
    EXPECT_EQ(events, (std::vector<std::string>{"a:awake", "a:enable"}));
    events.clear();
    world.Step(0.02);
    EXPECT_EQ(events, (std::vector<std::string>{"a:start", "a:fixed", "a:update", "a:late"}));
    events.clear();
    world.Destroy(o);
    // Both hooks run inside Destroy itself, disable first, without waiting for another Step.
    EXPECT_EQ(events, (std::vector<std::string>{"a:disable", "a:destroy"}));
}

TEST_F(WorldTest, FrameTimeIsClampedAndFixedStepsFollowIt) {
    World world;
    world.CreateObject("A")->AddComponent<Recorder>("a");
    world.Step(5.0);  // a stall
    EXPECT_NEAR(world.Time().deltaTime, 1.0 / 3.0, 1e-9);
    // The 5 s stall counts as 1/3 s. At 0.02 s a fixed step, 16 steps use 0.32 s and a 17th would
    // need 0.34 s, so 16 run.
    EXPECT_EQ(std::count(events.begin(), events.end(), "a:fixed"), 16);
}

TEST_F(WorldTest, GameTimeStandsStillWhileAway) {
    World world;
    world.CreateObject("A")->AddComponent<Recorder>("a");
    world.Step(0.1);
    double t = world.Time().time;
    world.PostAppEvent(AppEvent::Background);
    world.Step(0.1);
    // Exact equality is meant: a frame spent in the background adds nothing at all to game time,
    // not even a rounding error.
    EXPECT_EQ(world.Time().time, t);
    world.PostAppEvent(AppEvent::Foreground);
    world.Step(0.1);
    // Only the new frame's 0.1 s is added; the time spent away is not caught up.
    EXPECT_NEAR(world.Time().time, t + 0.1, 1e-9);
    EXPECT_NE(std::find(events.begin(), events.end(), "a:background"), events.end());
}

// Counts before it waits, so the count is already 1 when StartRoutine returns and grows by one
// with each resume. It never ends by itself; only the loss of its owner stops it.
Routine CountFrames(int* n) {
    for (;;) {
        ++*n;
        co_await NextFrame();
    }
}

// Has no behaviour of its own: it gives routines an owner and gives type searches something to
// find.
struct Counter : Component {};

TEST_F(WorldTest, LoadingASceneFreezesItAndTheFirstLoadWins) {
    World world;
    int frames = 0;
    int builtB = 0, builtC = 0;
    world.RegisterScene("A", [&](World& w) { w.CreateObject("inA")->AddComponent<Counter>(); });
    world.RegisterScene("B", [&](World& w) {
        ++builtB;
        w.CreateObject("inB");
    });
    world.RegisterScene("C", [&](World&) { ++builtC; });
    world.LoadSceneNow("A");
    auto* counter = world.FindObjectOfType<Counter>();
    // The scene change destroys the counter, so its fate is read through a Handle, which turns
    // false, and not through the raw pointer.
    Handle<Counter> handle(counter);
    counter->StartRoutine(CountFrames(&frames));
    EXPECT_EQ(frames, 1);
    world.Step(0.02);
    EXPECT_EQ(frames, 2);
    EXPECT_TRUE(world.LoadScene("B"));
    // A load is already pending, so the second request is refused and its builder never runs;
    // builtC stays 0.
    EXPECT_FALSE(world.LoadScene("C"));
    world.Step(0.02);  // frozen: the routine does not resume, then the scene is replaced
    EXPECT_EQ(frames, 2);
    EXPECT_FALSE(handle);
    EXPECT_EQ(builtB, 1);
    EXPECT_EQ(builtC, 0);
    EXPECT_EQ(world.CurrentSceneName(), "B");
    EXPECT_NE(world.Find("inB"), nullptr);
    EXPECT_EQ(world.Find("inA"), nullptr);
}

// Lives as a local inside a suspended routine. The flag is set only when that routine's frame is
// destroyed, which makes the release visible from outside.
struct Holder {
    bool* released;
    ~Holder() { *released = true; }
};

// The condition never holds, so the last line is reached only if the routine is wrongly resumed.
// Until then h stays alive in the suspended frame.
Routine WaitForever(bool* released, bool* resumed) {
    Holder h{released};
    co_await WaitUntil([] { return false; });
    *resumed = true;
}

// Puts the waiting routine one level down: the component owns this frame, and the inner one must
// be released through it.
Routine Outer(bool* released, bool* resumed) {
    co_await WaitForever(released, resumed);
}

TEST_F(WorldTest, DestroyingTheOwnerDestroysNestedRoutineFrames) {
    World world;
    auto* o = world.CreateObject("A");
    auto* c = o->AddComponent<Counter>();
    bool released = false, resumed = false;
    c->StartRoutine(Outer(&released, &resumed));
    world.Step(0.02);
    EXPECT_FALSE(released);
    world.Destroy(o);
    // The release is checked only after a further Step, which gives the world a frame's end at
    // which to free what was destroyed.
    world.Step(0.02);
    EXPECT_TRUE(released);
    EXPECT_FALSE(resumed);
}

Routine WaitGameSeconds(double s, bool* done) {
    co_await WaitSeconds(s);
    *done = true;
}

TEST_F(WorldTest, KeptObjectsSurviveAndWaitSecondsCountsGameTime) {
    World world;
    world.RegisterScene("A", [](World&) {});
    auto* kept = world.CreateObject("Kept");
    world.KeepAcrossScenes(kept);
    auto* c = kept->AddComponent<Counter>();
    bool done = false;
    c->StartRoutine(WaitGameSeconds(0.5, &done));
    world.LoadSceneNow("A");
    // 24 steps make 0.48 s, short of 0.5; the two after them make 0.52. The count of 25 is not
    // checked, since a sum of 0.02s may land on either side of 0.5.
    for (int i = 0; i < 24; ++i) world.Step(0.02);
    EXPECT_FALSE(done);
    world.Step(0.02);
    world.Step(0.02);
    EXPECT_TRUE(done);
    EXPECT_NE(world.Find("Kept"), nullptr);
}

// Waits before each note, so starting it writes nothing; a count of 2 gives one note in each of
// the next two frames, and it ends right after the last. The tag is taken by value so that it
// lives in the routine's frame; a reference would outlive the caller's temporary string.
Routine NoteFrames(std::string tag, int frames) {
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
        if (journal) journal->push_back(tag);
    }
}

Routine StartOnNextFrame(Component* other, std::string tag) {
    co_await NextFrame();
    if (journal) journal->push_back(tag);
    other->StartRoutine(NoteFrames(tag + "'", 1));
}

// Routines resume in the order their components were added, whenever each started its first,
// and a component whose routines ended is left out of the pass until it starts another. One
// that gets its first routine while the pass runs is resumed from the next frame on.
TEST_F(WorldTest, RoutinesResumeInTheOrderTheirComponentsWereAdded) {
    World world;
    auto* a = world.CreateObject("A")->AddComponent<Counter>();
    auto* b = world.CreateObject("B")->AddComponent<Counter>();
    auto* c = world.CreateObject("C")->AddComponent<Counter>();
    world.Step(0.02);
    // Started as c, a, b on purpose, so the order a, b, c seen below can only come from the order
    // of adding. The counts 3, 1 and 2 make a drop out after the first frame and b after the
    // second.
    c->StartRoutine(NoteFrames("c", 3));
    a->StartRoutine(NoteFrames("a", 1));
    b->StartRoutine(NoteFrames("b", 2));
    world.Step(0.02);
    EXPECT_EQ(events, (std::vector<std::string>{"a", "b", "c"}));
    events.clear();
    world.Step(0.02);
    EXPECT_EQ(events, (std::vector<std::string>{"b", "c"}));
    events.clear();
    // `a` is back with a new routine; `c` starts one on `a` during the pass.
    a->StartRoutine(NoteFrames("a2", 2));
    world.Step(0.02);
    EXPECT_EQ(events, (std::vector<std::string>{"a2", "c"}));
    events.clear();
    // In the next pass a comes first and finishes a2, then c notes "c2" and starts a routine on a.
    // The turn of a has passed, so "c2'" appears one frame later.
    c->StartRoutine(StartOnNextFrame(a, "c2"));
    world.Step(0.02);
    EXPECT_EQ(events, (std::vector<std::string>{"a2", "c2"}));
    events.clear();
    world.Step(0.02);
    EXPECT_EQ(events, (std::vector<std::string>{"c2'"}));
    events.clear();
    for (int i = 0; i < 3; ++i) world.Step(0.02);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(a->HasRoutines() || b->HasRoutines() || c->HasRoutines());
}

// A scene places each shared instance under a parent object; the scene change takes the parent.
TEST_F(WorldTest, ASharedInstancePlacedUnderAParentIsKeptAtTheTopLevel) {
    World world;
    world.RegisterScene("A", [](World& w) {
        auto* holder = w.CreateObject("Clients");
        w.CreateObject("kept", holder)->AddComponent<Kept>();
        w.CreateObject("topOnly", holder)->AddComponent<KeptAtTopOnly>();
    });
    world.RegisterScene("B", [](World& w) { w.CreateObject("other"); });
    world.LoadSceneNow("A");
    Handle<Kept> kept(Kept::Instance(world));
    Handle<KeptAtTopOnly> topOnly(KeptAtTopOnly::Instance(world));
    ASSERT_TRUE(kept);
    ASSERT_TRUE(topOnly);
    EXPECT_EQ(kept->GetGameObject().Parent(), nullptr) << "moved out from under its parent";
    EXPECT_EQ(topOnly->GetGameObject().Parent(), world.Find("Clients"));

    world.LoadSceneNow("B");
    EXPECT_TRUE(kept) << "kept across the scene change";
    EXPECT_EQ(Kept::Instance(world), kept.Get());
    EXPECT_FALSE(topOnly) << "went with its scene";
    EXPECT_EQ(world.Find("Clients"), nullptr);

    // Back in A: the kept instance stays the one; the new copy removes itself.
    world.LoadSceneNow("A");
    EXPECT_EQ(Kept::Instance(world), kept.Get());
    // The builder ran again and added a second Kept, whose claim found the first still alive; only
    // one is left once the load returns.
    EXPECT_EQ(world.FindObjectsOfType<Kept>().size(), 1u);
    ASSERT_NE(KeptAtTopOnly::Instance(world), nullptr);
    world.Destroy(&kept->GetGameObject());
}

// Two worlds in one process (a test beside the app's, two harnesses) keep apart what each owns:
// the clock their routines wait by, their shared instances and their mesh renderers.
TEST_F(WorldTest, EachWorldKeepsItsOwnRoutineClockSharedInstancesAndRenderers) {
    World a, b;
    bool doneA = false, doneB = false;
    // World b runs first and alone, so its clock stands at 0.8 s while a's is still at zero when
    // a's routine starts.
    b.CreateObject("waiter")->AddComponent<Counter>()->StartRoutine(WaitGameSeconds(0.5, &doneB));
    for (int i = 0; i < 40; ++i) b.Step(0.02);
    EXPECT_TRUE(doneB);
    // A routine started in a counts from a's game time, not from b's 0.8 s.
    a.CreateObject("waiter")->AddComponent<Counter>()->StartRoutine(WaitGameSeconds(0.5, &doneA));
    for (int i = 0; i < 24; ++i) a.Step(0.02);
    EXPECT_FALSE(doneA);
    for (int i = 0; i < 2; ++i) a.Step(0.02);
    EXPECT_TRUE(doneA);

    Kept* inA = a.CreateObject("kept")->AddComponent<Kept>();
    EXPECT_EQ(Kept::Instance(a), inA);
    EXPECT_EQ(Kept::Instance(b), nullptr) << "a's instance is not b's";
    Kept* inB = b.CreateObject("kept")->AddComponent<Kept>();
    EXPECT_EQ(Kept::Instance(b), inB) << "b's first copy is its own instance, not a duplicate";
    // The claim made in b must not have treated a's instance as a duplicate to remove.
    EXPECT_TRUE(inA->IsAlive());

    auto* drawnInA = a.CreateObject("mesh")->AddComponent<MeshRenderer>();
    auto* goneInA = a.CreateObject("mesh2")->AddComponent<MeshRenderer>();
    auto* drawnInB = b.CreateObject("mesh")->AddComponent<MeshRenderer>();
    EXPECT_EQ(a.MeshRenderers(), (std::vector<MeshRenderer*>{drawnInA, goneInA}));
    EXPECT_EQ(b.MeshRenderers(), std::vector<MeshRenderer*>{drawnInB});
    a.Destroy(&goneInA->GetGameObject());
    a.Step(0.02);  // the frame's end frees what was destroyed
    EXPECT_EQ(a.MeshRenderers(), std::vector<MeshRenderer*>{drawnInA});
}

}  // namespace
