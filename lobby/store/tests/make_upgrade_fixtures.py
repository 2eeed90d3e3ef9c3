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
}


def main():
    for name, text in LISTS.items():
        folder = os.path.join(sys.argv[1], 'hallconfig', name)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, 'upgrade.xml'), 'w', encoding='ascii', newline='') as out:
            out.write(text)


if __name__ == '__main__':
    main()
