// The registration form's rules: what the user typed, checked in the
// order the dialog tells the first failure, and the field text of the
// registration request. No Win32 here.
#pragma once

#include <string>
#include <vector>

struct stRegistration
{
    std::string strUserName;
    std::string strPassword;
    std::string strConfirmation;
    std::string strNickname;
    std::string strEmail;
    std::string strIdentityNumber;  // optional
};

enum enRegisterCheck
{
    REGISTER_OK,
    REGISTER_EMPTY_NAME,
    REGISTER_EMPTY_PASSWORD,
    REGISTER_PASSWORDS_DIFFER,
    REGISTER_BAD_NAME,
    REGISTER_BAD_PASSWORD_LENGTH,
    REGISTER_BAD_EMAIL,
    REGISTER_BAD_IDENTITY_NUMBER,  // the dialog asks whether to leave it empty
};

// The first rule the form breaks; the identity number is taken as given
// (normalise it first).
enRegisterCheck CheckRegistration(const stRegistration& form);

// The refusal's text for a check (empty for REGISTER_OK); for the identity
// number the question.
const char* RegisterCheckText(enRegisterCheck check);

// The identity number in lower case without blanks at either end.
std::string NormalizeIdentityNumber(const std::string& number);
// Empty, 15 digits, or 17 digits and a digit or "x".
bool IsIdentityNumberValid(const std::string& number);

// The user name in lower case (single-byte letters only).
std::string LowerUserName(const std::string& name);

// The registration request's fields, to be joined by "||": user name in
// lower case, nickname, password, e-mail, gender ("M" or "F"), head
// picture, identity number (may be empty), region.
std::vector<std::string> RegistrationFields(const stRegistration& form, bool male, int head, int region);
