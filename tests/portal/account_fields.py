"""The account pages of the portal's web interface as the test portal
records them: a request to /interface/PAGE.jsp?q=... carries the page's
fields joined by "||" in base64 (with "+" written "%2B"). The record shows
the decoded fields with every secret masked - tickets, passwords, the
identity number - so no log or record of a test run holds one. A coin
exchange's signature is checked here as the portal would check it and
recorded as "<signed>" or "<bad signature>"."""

import base64
import hashlib
from urllib.parse import urlsplit

MASK = "***"


# The fields each page keeps in clear; every other field is masked.
# Pages not named here keep only their first field (a user name).
CLEAR_FIELDS = {
    "SearchCoin": {0},
    "QueryLoan": {0},
    "Deposit": {0},
    "ChangeGCoin": {0, 1},
    # The name check and the registration: the password and the identity
    # number are masked.
    "UserIsExist": {0},
    "Register": {0, 1, 3, 4, 5, 7},
}


def _decode_fields(q):
    try:
        text = base64.b64decode(q.replace("%2B", "+"), validate=True)
    except ValueError:
        return None
    try:
        return text.decode("gb2312").split("||")
    except UnicodeDecodeError:
        return text.decode("latin-1").split("||")


def _coin_signature(fields):
    """ChangeGCoin: USER||AMOUNT||TICKET||md5(USER|AMOUNT|part of TICKET after its last "|")."""
    if len(fields) != 4:
        return MASK
    part = fields[2].rsplit("|", 1)[-1]
    text = "%s|%s|%s" % (fields[0], fields[1], part)
    expected = hashlib.md5(text.encode("gb2312", "replace")).hexdigest()
    return "<signed>" if fields[3] == expected else "<bad signature>"


def masked_request_line(method, target):
    """The request line to record for an account page, or None for any other request."""
    parts = urlsplit(target)
    if not parts.path.startswith("/interface/") or not parts.path.endswith(".jsp"):
        return None
    page = parts.path[len("/interface/"):-len(".jsp")]
    # The raw q: parse_qsl would turn "%2B" into "+" and "+" into a blank.
    raw = dict(pair.split("=", 1) for pair in parts.query.split("&") if "=" in pair)
    q = raw.get("q")
    if q is None:
        return "%s %s no q" % (method, parts.path)
    fields = _decode_fields(q)
    if fields is None:
        return "%s %s bad q" % (method, parts.path)
    clear = CLEAR_FIELDS.get(page, {0})
    shown = [field if i in clear else MASK for i, field in enumerate(fields)]
    if page == "ChangeGCoin" and len(fields) == 4:
        shown[3] = _coin_signature(fields)
    return "%s %s fields=%s plus=%d" % (method, parts.path, "||".join(shown), q.count("%2B"))
