/*
 * Runs the consent question from asking to stored answer and checks both the dialog and the JSON
 * kept under GDPRConfirm. Each case asks through the fixture, presses a button or restarts, then
 * reads the record straight from PlayerPrefs, so the stored form is tested apart from the code
 * that loads it. The fixture's counter and last answer outlive a restart, which lets one case
 * compare answers from several runs.
 */
#include <optional>

#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "sdk/core/GameSaveData.h"
#include "sdk/dialogs/DataGDPRConfirm.h"
#include "sdk/dialogs/UIGDPRConfirmDialog.h"
#include "tests/sdk/SdkUiTest.h"

using KelvaraSDK::DataGDPRConfirm;
using KelvaraSDK::UIGDPRConfirmDialog;

class ConsentTest : public SdkUiTest {
protected:
    // A new run on the same store: the managers and the scene are gone, the saves stay.
    static void Restart() {
        // The kill comes first, so only values already flushed to the store are there for the next
        // run.
        engine::PlayerPrefs::SimulateKill();
        engine::Scene::Current().Clear();
        engine::singleton_core::ResetAll();
    }
    // The stored record, read by its members' names.
    static nlohmann::json Stored() {
        // With exceptions off, text that does not parse, the empty default included, becomes a
        // discarded value, which equals no Record.
        return nlohmann::json::parse(engine::PlayerPrefs::GetString("GDPRConfirm", ""), nullptr, false);
    }
    static nlohmann::json Record(bool firstShow, bool agree) {
        return {{"firstShow", firstShow}, {"agree", agree}};
    }
    // Gives null when a stored answer settles the question, in which case the callback has already
    // run before this returns.
    UIGDPRConfirmDialog* Ask() {
        UIGDPRConfirmDialog::Ask(nullptr, [this](bool agree) {
            ++answers;
            answer = agree;
        });
        return engine::Scene::Current().FindComponent<UIGDPRConfirmDialog>();
    }
    static void Press(UIGDPRConfirmDialog* d, bool agree) {
        engine::Button* b = agree ? d->mAgreeBtn.get() : d->mDisagreeBtn.get();
        // The assertion leaves only this helper; the calling test goes on.
        ASSERT_NE(b, nullptr);
        b->Press();
    }
    int answers = 0;
    // Empty until the first callback, so a refusal can be told from no answer.
    std::optional<bool> answer;
};

TEST_F(ConsentTest, a_new_install_is_asked_and_counts_as_not_consenting_until_it_answers) {
    UIGDPRConfirmDialog* d = Ask();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->GetDialogActiveSelf());
    EXPECT_EQ(Stored(), Record(true, false));
    EXPECT_FALSE(DataGDPRConfirm::Instance()->GetGDPRAgreeState());
    EXPECT_EQ(answers, 0);

    // Killed while the question is up: asked again, still without consent.
    Restart();
    d = Ask();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Stored(), Record(true, false));

    EXPECT_TRUE(engine::DialogMachine::Back());  // the back key is swallowed
    EXPECT_TRUE(d->GetDialogActiveSelf());
    Press(d, true);
    // The dialog is destroyed only in the coming frame, so the pointer is still valid here.
    Press(d, false);  // a second press in the same frame changes nothing
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(answer, true);
    EXPECT_EQ(Stored(), Record(false, true));
    Frames(1);
    EXPECT_EQ(engine::Scene::Current().FindComponent<UIGDPRConfirmDialog>(true), nullptr);  // destroyed

    // Kept: the next start answers at once, with no dialog.
    Restart();
    EXPECT_EQ(Ask(), nullptr);
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(answer, true);
}

TEST_F(ConsentTest, a_refusal_is_kept) {
    Press(Ask(), false);
    EXPECT_EQ(answer, false);
    Restart();
    EXPECT_EQ(Ask(), nullptr);
    EXPECT_EQ(answer, false);
    EXPECT_EQ(Stored(), Record(false, false));
}

TEST_F(ConsentTest, a_damaged_record_is_kept_aside_and_the_question_comes_again) {
    // In turn: broken syntax, an array in place of an object, a member of the wrong type, and a
    // readable record that contradicts itself by agreeing before the question was answered.
    for (const char* text : {"{not json", "[true,false]", R"({"firstShow":"no","agree":true})",
                             R"({"firstShow":true,"agree":true})"}) {
        SCOPED_TRACE(text);
        SdkTest::Fresh();
        engine::RegisterDrawingTypes();
        engine::PlayerPrefs::SetString("GDPRConfirm", text);
        // The contradictory record parses, so it is reset without a copy being set aside.
        const bool readable = std::string(text) == R"({"firstShow":true,"agree":true})";
        enginetest::LogCapture log;
        ASSERT_NE(Ask(), nullptr);
        EXPECT_FALSE(DataGDPRConfirm::Instance()->GetGDPRAgreeState());
        EXPECT_EQ(Stored(), Record(true, false));
        EXPECT_EQ(engine::PlayerPrefs::GetString("GDPRConfirm.corrupt", ""), readable ? "" : text);
        if (!readable) {
            EXPECT_TRUE(log.Contains("GDPRConfirm"));
        }
    }
}
