/*
 * Checks a filled-in registration form and turns it into the ordered field list of the
 * registration request. CheckRegistration walks the rules and returns at the first one broken,
 * RegisterCheckText turns that result into the message, and RegistrationFields builds the request
 * from the same form. The identity number is judged as it stands, so NormalizeIdentityNumber has
 * to run on it before the check.
 */
#include "hall/account/RegisterForm.h"

#include <cstddef>


namespace {

constexpr size_t kMinPassword = 6;
constexpr size_t kMaxPassword = 12;
constexpr size_t kIdentityShort = 15;
constexpr size_t kIdentityLong = 18;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsNameCharacter(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '.' || c == '@' ||
           c == '_';
}

// Reads the first count characters without checking the length, so count must not exceed
// text.size(); both callers test the size first.
bool AllDigits(const std::string& text, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (!IsDigit(text[i]))
            return false;
    return true;
}

bool IsEmailValid(const std::string& email)
{
    // An "@" after the first character, and a "." after the first "@".
    const size_t at = email.find('@');
    if (at == std::string::npos || at == 0)
        return false;
    // The search starts behind the "@", so "a.b@c" fails although it holds a dot.
    return email.find('.', at + 1) != std::string::npos;
}

}  // namespace

std::string NormalizeIdentityNumber(const std::string& number)
{
    const size_t first = number.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    // A non-blank character exists here, so find_last_not_of succeeds: " 12 " gives first 1, last
    // 2 and a length of 2.
    std::string trimmed = number.substr(first, number.find_last_not_of(' ') - first + 1);
    for (char& c : trimmed)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return trimmed;
}

bool IsIdentityNumberValid(const std::string& number)
{
    if (number.empty())
        return true;
    if (number.size() == kIdentityShort)
        return AllDigits(number, kIdentityShort);
    if (number.size() == kIdentityLong) {
        const char last = number[kIdentityLong - 1];
        // Only a small "x" passes as the last character; a typed "X" passes once it is normalised.
        return AllDigits(number, kIdentityLong - 1) && (IsDigit(last) || last == 'x');
    }
    return false;
}

enRegisterCheck CheckRegistration(const stRegistration& form)
{
    if (form.strUserName.empty())
        return REGISTER_EMPTY_NAME;
    if (form.strPassword.empty())
        return REGISTER_EMPTY_PASSWORD;
    if (form.strPassword != form.strConfirmation)
        return REGISTER_PASSWORDS_DIFFER;
    // The bytes of a multi-byte character lie outside the accepted ranges, so a Chinese name is
    // refused here.
    for (char c : form.strUserName)
        if (!IsNameCharacter(c))
            return REGISTER_BAD_NAME;
    // The length counts bytes, and both limits are allowed.
    if (form.strPassword.size() < kMinPassword || form.strPassword.size() > kMaxPassword)
        return REGISTER_BAD_PASSWORD_LENGTH;
    if (!IsEmailValid(form.strEmail))
        return REGISTER_BAD_EMAIL;
    if (!IsIdentityNumberValid(form.strIdentityNumber))
        return REGISTER_BAD_IDENTITY_NUMBER;
    return REGISTER_OK;
}

const char* RegisterCheckText(enRegisterCheck check)
{
    switch (check) {
    case REGISTER_EMPTY_NAME: return "用户名不能为空!";
    case REGISTER_EMPTY_PASSWORD: return "密码不能为空!";
    case REGISTER_PASSWORDS_DIFFER: return "两次输入的密码不一致, 请重新输入!";
    case REGISTER_BAD_NAME:
        return "用户名最长16位，请使用英文字母、数字'_', \r\n用户名首字符必须为字母或数字。";
    case REGISTER_BAD_PASSWORD_LENGTH: return "密码长度应在6-12位之间。";
    case REGISTER_BAD_EMAIL: return "邮箱格式不正确，请填写有效的邮箱";
    case REGISTER_BAD_IDENTITY_NUMBER:
        return "您输入的身份证号不规范。如果您暂时无法核对，\n可以暂时不填，以后进行修改，现在需要修改么?";
    default: return "";
    }
}

std::string LowerUserName(const std::string& name)
{
    std::string lower = name;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::vector<std::string> RegistrationFields(const stRegistration& form, bool male, int head, int region)
{
    // The position gives each field its meaning, so an empty identity number still takes its place
    // before the region.
    return {LowerUserName(form.strUserName), form.strNickname, form.strPassword, form.strEmail, male ? "M" : "F",
            std::to_string(head), form.strIdentityNumber, std::to_string(region)};
}
