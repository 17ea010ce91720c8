// Every input carries the name of its label for assistive technology. (How Chinese text reaches
// the string field, by every road, is in tests/gui/EditInputTest.cpp.)
#include "FormTest.h"
#include "Unit1.h"
#include "app/Application.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class TextInputTest : public FormTest {
protected:
    void SetUp() override { CreateShown(); }
};

TEST_F(TextInputTest, EveryInputIsNamedAfterItsLabel) {
    EXPECT_EQ(Form1->Edit1->Widget()->accessibleName().toStdString(), "String:");
    EXPECT_EQ(Form1->ComboBox1->Widget()->accessibleName().toStdString(), "Angle:");
    EXPECT_EQ(Form1->ColorBox1->Widget()->accessibleName().toStdString(), "Font Color");
    EXPECT_EQ(Form1->ColorBox2->Widget()->accessibleName().toStdString(), "Background Color");
    EXPECT_FALSE(Form1->Image1->Widget()->accessibleName().isEmpty());
    EXPECT_EQ(Form1->Button1->Widget()->accessibleName().toStdString(), "");
}

} // namespace
