#!/usr/bin/env python3
"""Writes the upgrade lists that the web base serves to the registry-record
tests into the folder given, one per test component, as
hallconfig/NAME/upgrade.xml."""
import os
import sys

DECLARATION = '<?xml version="1.0"?>\r\n'

LISTS = {
    # Comments, white space and other elements stand between the versions.
    'lumotest_newer': DECLARATION + (
        '<versions SrcPath="http://packages.example.com/ddz/">\r\n'
        '  <!-- released -->\r\n'
        '  <version ID="3"/>\r\n'
        '  <version ID="7"/>\r\n'
        '  <note>not a version</note>\r\n'
        '  <version ID="6"/>\r\n'
        '  <version/>\r\n'
        '</versions>\r\n'),
    'lumotest_current': DECLARATION + '<versions SrcPath="p/"><version ID="3"/><version ID="5"/></versions>',
    'lumotest_nosrc': DECLARATION + '<versions><version ID="9"/></versions>',
    'lumotest_nodecl': '<versions SrcPath="p/"><version ID="9"/></versions>',
    'lumotest_upper': DECLARATION + '<Versions SrcPath="p/"><version ID="9"/></Versions>',
    'lumotest_comment_first': DECLARATION + '<!-- list -->\r\n<versions SrcPath="p/"><version ID="9"/></versions>',
    # The portal's own encoding, with a Chinese comment and package folder.
    'lumotest_gb2312': '<?xml version="1.0" encoding="gb2312"?>\r\n'
                       '<versions SrcPath="http://packages.example.com/斗地主/">\r\n'
                       '  <!-- 新版本 -->\r\n  <version ID="8"/>\r\n</versions>\r\n',
    # Refused before any parser sees them: a document type (its entities
    # would expand inside the DOM) and one level deeper than the bound.
    'lumotest_doctype': DECLARATION + '<!DOCTYPE versions [<!ENTITY v "9">]>\r\n'
                        '<versions SrcPath="p/"><version ID="&v;"/></versions>',
    'lumotest_deep': DECLARATION + '<versions SrcPath="p/"><version ID="9"/>' + '<x>' * 256 + '</x>' * 256 +
                     '</versions>',
    # Lists whose server holds them back (BEHAVIOURS).
    'lumotest_silent': DECLARATION + '<versions SrcPath="p/"><version ID="9"/></versions>\r\n',
    'lumotest_dribbled': DECLARATION + '<versions SrcPath="p/"><version ID="9"/></versions>\r\n',
    # Past the most bytes a list may have.
    'lumotest_huge': DECLARATION + '<versions SrcPath="p/"><version ID="9"/>' + ' ' * (1 << 20) + '</versions>',
}

# What the web base does with a list: accept and never answer, or send the
# head at once and then a byte every 2.5 s.
BEHAVIOURS = {
    'lumotest_silent': 'hold=60',
    'lumotest_dribbled': 'dribble=2500',
}


def main():
    for name, text in LISTS.items():
        folder = os.path.join(sys.argv[1], 'hallconfig', name)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, 'upgrade.xml'), 'w', encoding='gb2312', newline='') as out:
            out.write(text)
        if name in BEHAVIOURS:
            with open(os.path.join(folder, 'upgrade.xml.behave'), 'w', encoding='ascii') as out:
                out.write(BEHAVIOURS[name])


if __name__ == '__main__':
    main()
