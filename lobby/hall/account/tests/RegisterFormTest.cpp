// The registration form's rules in the order the dialog tells them, the
// identity number's forms and the request's fields.
#include <gtest/gtest.h>

#include "hall/account/RegisterForm.h"
#include "hall/web/AccountForm.h"

namespace {

// A form that passes every rule, for the cases to spoil. Its name holds a letter of each case, a
// digit and all four permitted marks, and the identity number stays empty, which is allowed.
stRegistration Valid()
{
    stRegistration form;
    form.strUserName = "Alice.B@mail_x-1";
    form.strPassword = form.strConfirmation = "secret1";
    form.strNickname = "小明";
    form.strEmail = "a@b.com";
    return form;
}

}  // namespace

TEST(RegisterForm, TheFirstBrokenRuleIsTold)
{
    // Rows with two faults pin the order of the rules: an empty name wins over an empty password,
    // and "a#b" wins over the bad e-mail. The passwords of 5, 6, 12 and 13 characters stand on
    // either side of both limits.
    const struct
    {
        // A lambda without captures converts to this plain function pointer, so a row can hold its
        // own change.
        void (*change)(stRegistration&);
        enRegisterCheck expected;
    } cases[] = {
        {[](stRegistration&) {}, REGISTER_OK},
        {[](stRegistration& f) { f.strUserName.clear(); f.strPassword.clear(); }, REGISTER_EMPTY_NAME},
        {[](stRegistration& f) { f.strPassword.clear(); }, REGISTER_EMPTY_PASSWORD},
        {[](stRegistration& f) { f.strConfirmation = "secret2"; }, REGISTER_PASSWORDS_DIFFER},
        {[](stRegistration& f) { f.strUserName = "a b"; }, REGISTER_BAD_NAME},
        {[](stRegistration& f) { f.strUserName = "张三"; }, REGISTER_BAD_NAME},
        {[](stRegistration& f) { f.strUserName = "a#b"; f.strEmail = "bad"; }, REGISTER_BAD_NAME},
        {[](stRegistration& f) { f.strPassword = f.strConfirmation = "12345"; }, REGISTER_BAD_PASSWORD_LENGTH},
        {[](stRegistration& f) { f.strPassword = f.strConfirmation = "123456"; }, REGISTER_OK},
        {[](stRegistration& f) { f.strPassword = f.strConfirmation = "123456789012"; }, REGISTER_OK},
        {[](stRegistration& f) { f.strPassword = f.strConfirmation = "1234567890123"; }, REGISTER_BAD_PASSWORD_LENGTH},
        {[](stRegistration& f) { f.strEmail = "@b.com"; }, REGISTER_BAD_EMAIL},
        {[](stRegistration& f) { f.strEmail = "a@bcom"; }, REGISTER_BAD_EMAIL},
        {[](stRegistration& f) { f.strEmail = "a.b@c"; }, REGISTER_BAD_EMAIL},
        {[](stRegistration& f) { f.strIdentityNumber = "12345678901234567"; }, REGISTER_BAD_IDENTITY_NUMBER},
        {[](stRegistration& f) { f.strIdentityNumber = "123456789012345"; }, REGISTER_OK},
    };
    int index = 0;
    for (const auto& each : cases) {
        // Each row starts from a fresh form, so that no fault carries over into the next.
        stRegistration form = Valid();
        each.change(form);
        EXPECT_EQ(each.expected, CheckRegistration(form)) << "case " << index++;
    }
    EXPECT_STREQ("用户名不能为空!", RegisterCheckText(REGISTER_EMPTY_NAME));
    EXPECT_STREQ("密码长度应在6-12位之间。", RegisterCheckText(REGISTER_BAD_PASSWORD_LENGTH));
}

TEST(RegisterForm, IdentityNumbersOfFifteenOrSeventeenDigitsAndADigitOrX)
{
    // Blanks alone count as nothing typed and are valid. The row with blanks around it and a
    // capital X shrinks to 18 characters ending in "x".
    const struct
    {
        const char* typed;
        const char* normal;
        bool valid;
    } cases[] = {
        {"", "", true},
        {"   ", "", true},
        {"123456789012345", "123456789012345", true},
        {" 12345678901234567X ", "12345678901234567x", true},
        {"123456789012345678", "123456789012345678", true},
        {"12345678901234567", "12345678901234567", false},
        {"1234567890123456y7", "1234567890123456y7", false},
        {"12345678901234a", "12345678901234a", false},
    };
    for (const auto& each : cases) {
        const std::string normal = NormalizeIdentityNumber(each.typed);
        EXPECT_EQ(each.normal, normal) << each.typed;
        // Validity is asked of the normalised text, as the check itself neither trims nor changes
        // case.
        EXPECT_EQ(each.valid, IsIdentityNumberValid(normal)) << each.typed;
    }
}

TEST(RegisterForm, TheRequestCarriesTheNameInLowerCaseAndTheGenderAsALetter)
{
    stRegistration form = Valid();
    // The empty identity number leaves four bars in a row between head 1 and region 0, so the
    // region keeps its place.
    EXPECT_EQ("alice.b@mail_x-1||小明||secret1||a@b.com||M||1||||0",
              JoinAccountFields(RegistrationFields(form, true, 1, 0)));
    form.strIdentityNumber = "123456789012345";
    EXPECT_EQ("alice.b@mail_x-1||小明||secret1||a@b.com||F||0||123456789012345||3",
              JoinAccountFields(RegistrationFields(form, false, 0, 3)));
}
