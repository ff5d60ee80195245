#include "views/criteria_expression.h"

#include <gtest/gtest.h>

namespace kovaro {
namespace {

int TypeBox(MessageClass cls, int code) { return kBoxFirstType + MessageTypeBoxOf(cls, code); }

TEST(ParseCriteriaExpression, KeysLeftOutKeepTheirBoxes)
{
    const CriteriaParse empty = ParseCriteriaExpression("");
    ASSERT_TRUE(empty.criteria);
    EXPECT_EQ(*empty.criteria, InitialFilterCriteria());

    const CriteriaParse p = ParseCriteriaExpression("type=request|ACCEPT,ch=CC2,os=SOP|sop''|Hard Reset,error=crc");
    ASSERT_TRUE(p.criteria) << p.error;
    const PacketCriteria& c = *p.criteria;
    EXPECT_TRUE(c.Has(TypeBox(MessageClass::Data, 2)));
    EXPECT_TRUE(c.Has(TypeBox(MessageClass::Control, 3)));
    EXPECT_FALSE(c.Has(TypeBox(MessageClass::Control, 1)));
    EXPECT_FALSE(c.Has(kBoxCc1));
    EXPECT_TRUE(c.Has(kBoxCc2));
    EXPECT_TRUE(c.Has(kBoxSop));
    EXPECT_FALSE(c.Has(kBoxSopPrime));
    EXPECT_TRUE(c.Has(kBoxSopDoublePrime));
    EXPECT_TRUE(c.Has(kBoxHardReset));
    EXPECT_TRUE(c.Has(kBoxCrcError));
    EXPECT_FALSE(c.Has(kBoxNoErrors));
    EXPECT_TRUE(c.Has(kBoxSource));  // power left out
    EXPECT_FALSE(c.enableText);

    const CriteriaParse text = ParseCriteriaExpression("text=5.00V|x=y,power=sink,data=dfp");
    ASSERT_TRUE(text.criteria) << text.error;
    EXPECT_TRUE(text.criteria->enableText);
    EXPECT_EQ(text.criteria->text, "5.00V|x=y");
    EXPECT_FALSE(text.criteria->Has(kBoxSource));
    EXPECT_FALSE(text.criteria->Has(kBoxUfp));
}

TEST(ParseCriteriaExpression, ErrorsListWhatIsValid)
{
    struct Case {
        const char* expression;
        const char* error;
    } cases[] = {
        {"colour=red", "unknown key 'colour' (valid keys: ch, os, power, data, type, error, text)"},
        {"ch=CC3", "unknown ch 'CC3' (valid: CC1, CC2)"},
        {"error=none|bad", "unknown error 'bad' (valid: none, invalid, crc)"},
        {"os=", "unknown os '' (valid: SOP, SOP', SOP'', SOP' Debug, SOP'' Debug, Hard Reset, Cable Reset)"},
        {"type", "'type' needs =value"},
        {"ch=CC1,ch=CC2", "key 'ch' given twice"},
    };
    for (const Case& c : cases) {
        const CriteriaParse p = ParseCriteriaExpression(c.expression);
        EXPECT_FALSE(p.criteria) << c.expression;
        EXPECT_EQ(p.error, c.error) << c.expression;
    }
    const CriteriaParse type = ParseCriteriaExpression("type=Requests");
    EXPECT_NE(type.error.find("Vendor_Defined_Extended"), std::string::npos);
}

}  // namespace
}  // namespace kovaro
