// The control panel's marks for odd inputs: the edits that InputWarnings
// names are tinted, with the warning in their tooltip, as the user types;
// Start draws exactly as it does without them.
#include "UiTestSupport.h"
#include "reports/InputWarnings.h"
#include "ui/ControlPanel.h"
#include "ui/InputMarks.h"
#include "ui/Viewer.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

bool Marked(const QLineEdit& edit) {
    return edit.palette().color(QPalette::Base) == kMarkColor;
}

TEST(WarningMarks, OddInputsAreMarkedAsTypedAndDrawnAsBefore) {
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    panel.show();
    for (QLineEdit* edit : panel.findChildren<QLineEdit*>())
        EXPECT_FALSE(Marked(*edit));

    struct Case {
        QLineEdit* edit;
        const char* text;
    };
    const Case cases[] = {
        {panel.EditD, "0"},
        {panel.EditS1, "7"},
        {panel.EditX2, "-7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString before = c.edit->text();
        c.edit->setText(QString::fromLatin1(c.text));
        const std::vector<InputWarning> warnings = InputWarnings(
            viewer.Model.Inputs(), viewer.Draw3D->width(), viewer.Draw3D->height(), true);
        ASSERT_FALSE(warnings.empty());
        EXPECT_TRUE(Marked(*c.edit));
        EXPECT_TRUE(c.edit->toolTip().contains(QString::fromStdString(warnings[0].text)))
            << c.edit->toolTip().toStdString();

        // Start draws as it would unmarked (x1 = x2 stops at a fault box).
        if (c.edit != panel.EditX2) {
            panel.Start_Button->click();
            EXPECT_EQ(PictureBytes(viewer.Draw3D->State().Surface),
                      ReferencePicture(viewer.Model.Inputs()));
        }
        c.edit->setText(before);
        EXPECT_FALSE(Marked(*c.edit));
    }
}

} // namespace
