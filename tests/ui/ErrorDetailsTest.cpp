// Error boxes keep their Czech message and say below it what it means and
// where the pass stopped; the fields at fault are marked.
#include "UiTestSupport.h"
#include "ui/ControlPanel.h"
#include "ui/Viewer.h"

#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs drawing passes that are bound to fail by clicking Start, then compares what the error box
// said and which edits are tinted with a table row. Each row gets a fresh Viewer, so no mark or
// text carries over from the row before. The first test types into the panel's edits, while the
// second puts a scene of two surfaces into the model and also switches the selection. Inputs and
// mode have to be in place before the click, and the MessageBoxWatcher must exist by then to
// record the box.
bool Tinted(const QLineEdit* edit) {
    // Any base colour other than the application's default counts as a mark, so the tests here do
    // not depend on the mark's own colour.
    return edit->palette().color(QPalette::Base) != QPalette().color(QPalette::Base);
}

TEST(ErrorBox, SaysWhatTheMessageMeansAndWhereAndMarksTheFieldsAtFault) {
    struct Case {
        const char* label;
        // A list, because one error can need two edits: the "s step" row sets both limits to 1 to
        // get an empty range.
        std::vector<std::pair<const char*, const char*>> typed; // edit, text
        const char* message;
        const char* details;
        // Only these edits are looked at; a tint on another edit would not fail this test.
        std::vector<const char*> marked;
        DrawMode mode = DrawMode::Classic;
    };
    // In the "r step" row only EditR2 is typed: EditR1 already holds 0, hence "from 0 to 0", and
    // both limits are marked because the step comes from the two together.
    const Case cases[] = {
        {"evaluation",
         {{"EditRovX", "ln(r)"}},
         "Nepřípustný argument logaritmu",
         "Logarithm of a value ≤ 0.\nIn x(r,s) = ln(r), at r = 0, s = 3.14.",
         {"EditRovX"}},
        {"compile",
         {{"EditRovY", "2*-3"}},
         "Chybny vyraz",
         "Malformed formula.\n'*-': put the negative value in parentheses, as in 2*(-3) or "
         "r^(-2).\nIn y(r,s) = 2*-3.",
         {"EditRovY"}},
        {"unknown word",
         {{"EditRovZ", "cosh(s)"}},
         "Chybny vyraz",
         "Malformed formula.\n'cosh': write (exp(x)+exp(-x))/2 for cosh(x).\nIn z(r,s) = cosh(s).",
         {"EditRovZ"}},
        {"r step",
         {{"EditR2", "0"}},
         "Krok parametru r je nulový nebo příliš malý",
         "Step of r is zero or too small.\nIn the limits of r: from 0 to 0.",
         {"EditR1", "EditR2"}},
        {"s step",
         {{"EditS1", "1"}, {"EditS2", "1"}},
         "Krok parametru s je nulový nebo příliš malý",
         "Step of s is zero or too small.\nIn the limits of s: from 1 to 1.",
         {"EditS1", "EditS2"}},
        // The exact view's boxes say the same of the same errors.
        {"exact: defined nowhere",
         {{"EditRovX", "ln(0-1)"}},
         "Nepřípustný argument logaritmu",
         "Logarithm of a value ≤ 0.\nIn x(r,s) = ln(0-1), at r = 0, s = 3.14.",
         {"EditRovX"},
         DrawMode::Exact},
        {"exact: reversed limits of r",
         {{"EditR1", "7"}},
         "Dolní mez parametru r je větší než horní",
         "Lower limit of r above the upper one.\nIn the limits of r: from 7 to 6.28.",
         {"EditR1", "EditR2"},
         DrawMode::Exact},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Viewer viewer;
        TControl_Panel& panel = *viewer.Control_Panel;
        DrawSettings settings;
        settings.mode = c.mode;
        viewer.Model.SetSettings(settings, InputModel::Step::Ends);
        for (const auto& [edit, text] : c.typed)
            panel.findChild<QLineEdit*>(QString::fromLatin1(edit))
                ->setText(QString::fromUtf8(text));
        MessageBoxWatcher watcher;
        panel.Start_Button->click();
        // Guards the boxes[0] reads below; a failure leaves the whole test, so later rows do not
        // run.
        ASSERT_EQ(watcher.boxes.size(), 1u);
        ASSERT_TRUE(viewer.Runner->DrawnInputs());
        // Both modes can give the same texts, so this shows that the row was drawn in the mode it
        // names.
        EXPECT_EQ(viewer.Runner->DrawnInputs()->settings.mode, c.mode);
        EXPECT_EQ(watcher.boxes[0].text.toStdString(), c.message);
        EXPECT_EQ(watcher.boxes[0].informative.toStdString(), c.details);
        for (const char* name : c.marked) {
            SCOPED_TRACE(name);
            const auto* edit = panel.findChild<QLineEdit*>(QString::fromLatin1(name));
            EXPECT_TRUE(Tinted(edit));
            EXPECT_TRUE(edit->toolTip().contains(QString::fromUtf8(c.message)));
        }
    }
}

// In a scene, the box names the surface at fault, and its edits carry the
// mark while that surface is selected.
TEST(ErrorBox, InASceneNamesTheSurfaceAtFaultAndMarksItsFieldsWhenSelected) {
    struct Case {
        const char* label;
        // Pointer to the member that the row spoils, so one table can reach formulas and limits
        // alike.
        std::string SceneSurface::*text;
        const char* typed;
        // When empty, the box falls back to the surface's position counted from 1: "surface 2" is
        // index 1 in Select.
        const char* name;
        const char* details;
        std::vector<const char*> marked;
        DrawMode mode = DrawMode::Classic;
    };
    const Case cases[] = {
        {"evaluation",
         &SceneSurface::RovX,
         "ln(r)",
         "",
         "Logarithm of a value ≤ 0.\nIn x(r,s) = ln(r) of surface 2, at r = 0, s = 3.14.",
         {"EditRovX"}},
        {"r step, of a named surface",
         &SceneSurface::R2,
         "0",
         "ring",
         "Step of r is zero or too small.\nIn the limits of r of ring: from 0 to 0.",
         {"EditR1", "EditR2"}},
        {"exact: compile",
         &SceneSurface::RovZ,
         ")r(",
         "",
         "Malformed formula.\nIn z(r,s) = )r( of surface 2.",
         {"EditRovZ"},
         DrawMode::Exact},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Viewer viewer;
        TControl_Panel& panel = *viewer.Control_Panel;
        PassInputs scene;
        scene.settings.mode = c.mode;
        // Starts as a copy of the first surface, so the one text replaced next is the only one at
        // fault.
        SceneSurface second = scene.Surface(0);
        second.*c.text = c.typed;
        second.look.name = c.name;
        scene.more.push_back(second);
        viewer.Model.SetInputs(scene, InputModel::Step::Ends);
        MessageBoxWatcher watcher;
        panel.Start_Button->click();
        ASSERT_EQ(watcher.boxes.size(), 1u);
        EXPECT_EQ(watcher.boxes[0].informative.toStdString(), c.details);
        // The marked edits of a surface's seven texts.
        const auto marked = [&] {
            // Names are collected in the order of the list below, and a row's marked edits must
            // follow that order for the vectors to compare equal.
            std::vector<std::string> names;
            for (const char* name :
                 {"EditRovX", "EditRovY", "EditRovZ", "EditR1", "EditR2", "EditS1", "EditS2"})
                if (Tinted(panel.findChild<QLineEdit*>(QString::fromLatin1(name))))
                    names.emplace_back(name);
            return names;
        };
        // The first surface's texts are shown: nothing of them is at fault.
        EXPECT_TRUE(marked().empty());
        viewer.Model.Select(1);
        // Compares the complete list, so an extra mark fails as well as a missing one.
        EXPECT_EQ(marked(), std::vector<std::string>(c.marked.begin(), c.marked.end()));
        // Going back shows that the marks belong to the surface, not to the edits that both
        // surfaces share.
        viewer.Model.Select(0);
        EXPECT_TRUE(marked().empty());
    }
}

} // namespace
