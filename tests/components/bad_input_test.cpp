// Forms with absurd contents still build and draw: long lists stay cheap, and a radio group shows at
// most its first thousand buttons.
#include "view_test_util.h"

#include <QComboBox>
#include <QListView>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace viewtest;

namespace {

// Puts 100000 strings into the Items of a list box, a combo box and a radio group and into the
// Lines of a memo. The list view gets them as one model with 100000 rows, not one widget per item.
// The combo box's current text follows ItemIndex 99999, the last item. The radio group shows only
// 1000 buttons, and the form still renders a snapshot.
TEST(BadInput, HundredThousandItemsAreShownWithoutOneWidgetEach)
{
    app();
    auto form = formFromText(formWith("  object L: TListBox\n    Left = 0\n    Top = 0\n  end\n"
                                      "  object C: TComboBox\n    Left = 130\n    Top = 0\n  end\n"
                                      "  object R: TRadioGroup\n    Left = 0\n    Top = 110\n  end\n"
                                      "  object M: TMemo\n    Left = 200\n    Top = 110\n  end\n"));
    std::vector<std::string> items(100000);
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i] = "item " + std::to_string(i);
    for (const char* name : {"L", "C", "R"})
        form->findComponent(name)->setStrings("Items", items);
    form->findComponent("M")->setStrings("Lines", items);
    // Setting ItemIndex after the items are in place makes it point at the last item.
    form->findComponent("C")->setInteger("ItemIndex", 99999);
    components::FormView view(*form, components::ViewMode::Run);
    EXPECT_EQ(view.viewOf(*form->findComponent("L"))->findChild<QListView*>()->model()->rowCount(), 100000);
    EXPECT_EQ(view.viewOf(*form->findComponent("C"))->findChild<QComboBox*>()->currentText(), "item 99999");
    EXPECT_EQ(view.viewOf(*form->findComponent("R"))->findChildren<QRadioButton*>().size(), 1000);
    EXPECT_FALSE(view.snapshot().isNull());
}

} // namespace
