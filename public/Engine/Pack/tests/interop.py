#!/usr/bin/python3
"""Checks our dBase tables and IDX indexes against other dBase programs:
Debian's python3-dbf and Perl's DBD::XBase write files that our DbfTool
reads, and read back what DbfTool writes. Index trees that our code grew
are checked by an independent reader below and by Perl's index reader.

    interop.py [RUNNER...] DBFTOOL      (RUNNER: wine64 for the Windows build)
"""
import datetime
import os
import random
import struct
import subprocess
import sys
import tempfile
import unittest

import dbf

TOOL = sys.argv[1:]


def run_tool(*args, check=True, lines=()):
    # Our programs print code page 936 text and read it from standard input.
    # Arguments stay ASCII: Wine converts them through the Unix locale.
    result = subprocess.run(TOOL + list(args), input="".join(line + "\n" for line in lines).encode("gbk"),
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if check and result.returncode != 0:
        raise AssertionError("DbfTool %s failed (exit %d): %s %s" % (args[0], result.returncode, result.stdout,
                                                                    result.stderr))
    return [line.rstrip(b"\r").decode("gbk") for line in result.stdout.split(b"\n") if line.strip(b"\r")]


def perl(script, *args):
    result = subprocess.run(["perl", "-MXBase", "-MXBase::Index", "-e", script] + list(args),
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True)
    return result.stdout.decode("gbk").splitlines()


PERL_CREATE_PAIR = r'''
my ($name, @keys) = @ARGV;
my $t = XBase->create(name => "$name.dbf", field_names => ["ID", "N"], field_types => ["C", "N"],
                      field_lengths => [10, 6], field_decimals => [0, 0]) or die XBase->errstr;
$t->set_record($_, $keys[$_], $_) for 0 .. $#keys;
XBase::idx->create($t, "$name.idx", "ID");
$t->close;
'''

PERL_INDEX_ORDER = r'''
my $idx = new XBase::Index($ARGV[0], type => "C") or die XBase::Index->errstr;
$idx->prepare_select;
while (my ($key, $record) = $idx->fetch) { print "$key|$record\n" }
'''


PERL_READ_ROWS = r'''
my $t = new XBase($ARGV[0]) or die XBase->errstr;
for my $i (0 .. $t->last_record) { print join("|", $t->get_record($i)), "\n" }
'''

PERL_CREATE_NOTES = r'''
my ($name, $note, @values) = @ARGV;
my $t = XBase->create(name => "$name.dbf", field_names => ["NAME", "NOTE", "SCORE"],
                      field_types => ["C", "C", "N"], field_lengths => [10, $note, 6],
                      field_decimals => [0, 0, 0]) or die XBase->errstr;
$t->set_record($_ / 3, @values[$_ .. $_ + 2]) for grep { $_ % 3 == 0 } 0 .. $#values;
$t->close;
'''


# Tables of a name, a note of the given width and a score. python3-dbf keeps
# notes wider than 255 bytes in its Clipper form ("clp"); its dBase III form
# ("db3") reads every length from one byte.
def write_notes_python(name, rows, note, kind):
    table = dbf.Table(name + ".dbf", "NAME C(10); NOTE C(%d); SCORE N(6,0)" % note, dbf_type=kind,
                      codepage="cp936")
    table.open(dbf.READ_WRITE)
    for row in rows:
        table.append(row)
    table.close()


def write_notes_perl(name, rows, note, kind):
    # Texts reach Perl as their code page 936 bytes; Perl has one form.
    perl(PERL_CREATE_NOTES, name, str(note), *[str(value).encode("gbk") for row in rows for value in row])


def read_notes_python(name, kind):
    table = dbf.Table(name + ".dbf", dbf_type=kind, codepage="cp936")
    table.open(dbf.READ_ONLY)
    rows = [(r.name.strip(), r.note.strip(), r.score) for r in table]
    table.close()
    return rows


def check_tree(path, table_keys):
    """Walks an IDX file as the format defines it, independently of our
    reader: node kinds, counts, sorted keys, parent keys equal to the
    largest key below them, one depth for all leaves, a sibling chain that
    agrees with the tree, and every record under its own key once."""
    with open(path, "rb") as file:
        data = file.read()
    root, _, end, key_length = struct.unpack_from("<iiiB", data, 0)
    assert end == len(data), "end of file %d, file %d" % (end, len(data))
    capacity = 500 // (key_length + 4)
    leaves, depths = [], set()

    def node(offset):
        attribute, count, left, right = struct.unpack_from("<HHii", data, offset)
        assert offset % 512 == 0 and 512 <= offset < end, offset
        assert 0 < count <= capacity, (offset, count)
        entries = []
        for i in range(count):
            at = offset + 12 + i * (key_length + 4)
            entries.append((data[at:at + key_length], struct.unpack_from(">i", data, at + key_length)[0]))
        keys = [k for k, _ in entries]
        assert keys == sorted(keys), "unsorted node %d" % offset
        return attribute, left, right, entries

    def walk(offset, depth, is_root):
        attribute, left, right, entries = node(offset)
        assert bool(attribute & 1) == is_root, (offset, attribute)
        if attribute & 2:
            depths.add(depth)
            leaves.append((offset, left, right, entries))
            return entries[-1][0]
        for key, child in entries:
            assert walk(child, depth + 1, False) == key, "parent key of %d" % child
        return entries[-1][0]

    walk(root, 1, True)
    assert len(depths) == 1, depths
    for i, (offset, left, right, _) in enumerate(leaves):
        assert left == (leaves[i - 1][0] if i else -1), "left link of %d" % offset
        assert right == (leaves[i + 1][0] if i + 1 < len(leaves) else -1), "right link of %d" % offset
    records = [(key, record) for _, _, _, entries in leaves for key, record in entries]
    assert sorted(r for _, r in records) == list(range(1, len(table_keys) + 1))
    for key, record in records:
        assert key.rstrip(b" ").decode("gbk") == table_keys[record - 1], (key, record)
    return [k for k, _ in records]


class Interop(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="lumo-dbf-")
        self.previous = os.getcwd()
        os.chdir(self.folder.name)

    def tearDown(self):
        os.chdir(self.previous)
        self.folder.cleanup()

    def assert_refused_by_all(self, name):
        # DBD::XBase and python3-dbf in both its forms refuse the table; our
        # dump prints none of it, and a write fails and leaves it as it was.
        with self.assertRaises(subprocess.CalledProcessError):
            perl(PERL_READ_ROWS, name + ".dbf")
        for kind in ("db3", "clp"):
            with self.subTest(kind=kind), self.assertRaises(Exception):
                read_notes_python(name, kind)
        with open(name + ".dbf", "rb") as file:
            before = file.read()
        dump = subprocess.run(TOOL + ["dump", name], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.assertNotEqual(dump.returncode, 0)
        self.assertEqual(dump.stdout, b"")
        result = subprocess.run(TOOL + ["set", name, "0"], input=b"SCORE=42\n", stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE)
        self.assertNotEqual(result.returncode, 0)
        with open(name + ".dbf", "rb") as file:
            self.assertEqual(file.read(), before)

    def test_reads_a_python_dbf_table(self):
        table = dbf.Table("py.dbf", "NAME C(10); NOTE C(200); PRICE N(8,2); OK L; DAY D",
                          dbf_type="db3", codepage="cp936")
        table.open(dbf.READ_WRITE)
        table.append(("abc", "x" * 150, 3.5, True, datetime.date(2026, 12, 14)))
        table.append(("中文", "", -12.25, False, None))
        table.append(("del", "gone", 1, None, datetime.date(2000, 1, 2)))
        dbf.delete(table[2])
        table.close()
        self.assertEqual(run_tool("dump", "py"), [
            " |abc|" + "x" * 150 + "|    3.50|T|20261214",
            " |中文||  -12.25|F|",
            "*|del|gone|    1.00|?|20000102",
        ])

    def test_dump_marks_only_deleted_records_whatever_the_first_field(self):
        for first in ("ID N(4,0)", "OK L", "DAY D"):
            with self.subTest(first=first):
                table = dbf.Table("first.dbf", first + "; NAME C(10)", dbf_type="db3", codepage="cp936")
                table.open(dbf.READ_WRITE)
                for i in range(3):
                    table.append({"name": "r%d" % i})
                dbf.delete(table[1])
                table.close()
                self.assertEqual([line[0] + line.split("|")[-1] for line in run_tool("dump", "first")],
                                 [" r0", "*r1", " r2"])
                os.remove("first.dbf")

    def test_reads_a_python_dbf_table_with_padded_records(self):
        # Writers may pad records beyond their fields; python3-dbf writes the
        # table, its records are then padded as such a writer leaves them.
        table = dbf.Table("pad.dbf", "NAME C(10); PRICE N(8,2)", dbf_type="db3", codepage="cp936")
        table.open(dbf.READ_WRITE)
        table.append(("abc", 3.5))
        table.append(("中文", -1.25))
        table.close()
        with open("pad.dbf", "rb") as file:
            data = file.read()
        count, header, length = struct.unpack_from("<IHH", data, 4)
        pad = b"PAD!"
        records = [data[header + i * length:header + (i + 1) * length] + pad for i in range(count)]
        head = bytearray(data[:header])
        struct.pack_into("<H", head, 10, length + len(pad))
        with open("pad.dbf", "wb") as file:
            file.write(bytes(head) + b"".join(records) + data[header + count * length:])
        self.assertEqual(run_tool("dump", "pad"), [" |abc|    3.50", " |中文|   -1.25"])
        run_tool("append", "pad", lines=["NAME=new", "PRICE=7"])
        with open("pad.dbf", "rb") as file:
            stored = file.read()
        size = length + len(pad)
        self.assertEqual(struct.unpack_from("<IHH", stored, 4), (count + 1, header, size))
        self.assertEqual(stored[header:header + count * size], b"".join(records))
        self.assertEqual(run_tool("dump", "pad")[-1], " |new|    7.00")

    def test_python_dbf_and_perl_read_what_we_write(self):
        table = dbf.Table("ours.dbf", "NAME C(10); NOTE C(150); PRICE N(8,2); OK L; DAY D",
                          dbf_type="db3", codepage="cp936")
        table.open(dbf.READ_WRITE)
        table.close()
        rows = [("abc", "y" * 140, 3.5, True, datetime.date(2026, 12, 14)),
                ("中文名字", "note", -12.25, False, datetime.date(1999, 1, 31))]
        for name, note, price, ok, day in rows:
            run_tool("append", "ours", lines=["NAME=" + name, "NOTE=" + note, "PRICE=%g" % price,
                                              "OK=" + ("T" if ok else "F"), "DAY=" + day.strftime("%Y%m%d")])
        table = dbf.Table("ours.dbf", codepage="cp936")
        table.open(dbf.READ_ONLY)
        read = [(r.name.strip(), r.note.strip(), r.price, r.ok, r.day) for r in table]
        table.close()
        self.assertEqual(read, rows)
        lines = perl(PERL_READ_ROWS, "ours.dbf")
        self.assertEqual(lines, ["0|abc|" + "y" * 140 + "|3.5|1|20261214",
                                 "0|中文名字|note|-12.25|0|19990131"])

    def test_wide_character_fields_of_other_writers(self):
        # python3-dbf's Clipper form and Perl keep the high byte of a
        # character field's length where other fields keep their decimals.
        note = "中文" + "n" * 286 + "END"
        rows = [("abc", note, 7), ("第二行", "short", 8)]
        for name, write in (("py", write_notes_python), ("pl", write_notes_perl)):
            with self.subTest(writer=name):
                write(name, rows, 300, "clp")
                with open(name + ".dbf", "rb") as file:
                    before = file.read()
                header, length = struct.unpack_from("<HH", before, 8)
                self.assertEqual(length, 1 + 10 + 300 + 6)
                self.assertEqual(run_tool("dump", name), [" |abc|" + note + "|     7", " |第二行|short|     8"])

                wide = "宽" + "w" * 295 + "Z"
                run_tool("set", name, "0", lines=["SCORE=42", "NOTE=" + wide])
                with open(name + ".dbf", "rb") as file:
                    after = file.read()
                self.assertEqual(len(after), len(before))
                self.assertEqual(after[:header], before[:header])
                self.assertEqual(after[header:header + length],
                                 b" abc       " + wide.encode("gbk").ljust(300) + b"    42")
                self.assertEqual(after[header + length:], before[header + length:])

                expected = [("abc", wide, 42), ("第二行", "short", 8)]
                self.assertEqual(read_notes_python(name, "clp"), expected)
                self.assertEqual(perl(PERL_READ_ROWS, name + ".dbf"),
                                 ["0|%s|%s|%d" % row for row in expected])

    def test_character_field_with_a_stray_high_length_byte(self):
        # A dBase III table whose narrow character field has a stray byte
        # where wide fields keep the high byte of their length: read wide it
        # overruns the record, so its length is the low byte alone, as
        # python3-dbf and Perl read it.
        rows = [("abc", "中文note", 7), ("第二行", "x", 8)]
        for name, write in (("py", write_notes_python), ("pl", write_notes_perl)):
            with self.subTest(writer=name):
                write(name, rows, 20, "db3")
                with open(name + ".dbf", "rb") as file:
                    before = bytearray(file.read())
                header, length = struct.unpack_from("<HH", before, 8)
                self.assertEqual(length, 1 + 10 + 20 + 6)
                self.assertEqual(before[32 * 2 + 17], 0)
                before[32 * 2 + 17] = 1
                with open(name + ".dbf", "wb") as file:
                    file.write(before)
                self.assertEqual(read_notes_python(name, "db3"), rows)
                self.assertEqual(perl(PERL_READ_ROWS, name + ".dbf"), ["0|%s|%s|%d" % row for row in rows])
                self.assertEqual(run_tool("dump", name), [" |abc|中文note|     7", " |第二行|x|     8"])

                run_tool("set", name, "1", lines=["SCORE=42", "NOTE=新的"])
                with open(name + ".dbf", "rb") as file:
                    after = file.read()
                self.assertEqual(after[:header + length], before[:header + length])
                self.assertEqual(after[header + length:header + 2 * length],
                                 " 第二行    ".encode("gbk") + "新的".encode("gbk").ljust(20) + b"    42")
                self.assertEqual(after[header + 2 * length:], before[header + 2 * length:])
                expected = [("abc", "中文note", 7), ("第二行", "新的", 42)]
                self.assertEqual(read_notes_python(name, "db3"), expected)
                self.assertEqual(perl(PERL_READ_ROWS, name + ".dbf"), ["0|%s|%s|%d" % row for row in expected])

    def test_padded_table_with_a_stray_high_length_byte_is_refused(self):
        # DBD::XBase's table of a NAME of 10 bytes and a NOTE of 300 (byte 16
        # 44, byte 17 1), then a stray byte 17 of 1 on NAME: read wide, NAME
        # passes the record; read narrow, NOTE is 44 bytes and the fields
        # leave 256 bytes of the record over, so neither layout is the
        # table's. DBD::XBase refuses it, python3-dbf too in both its forms,
        # and so do we rather than read SCORE from the middle of NOTE.
        write_notes_perl("mixed", [("alpha", "m" * 297 + "END", 7)], 300, "db3")
        with open("mixed.dbf", "r+b") as file:
            file.seek(49)
            file.write(b"\x01")
        self.assertNotEqual(run_tool("dump", "mixed", check=False), [" |alpha|" + "m" * 44 + "|mmmmmm"])
        self.assert_refused_by_all("mixed")

    def test_padded_table_with_a_stray_high_length_byte_on_a_narrow_field_is_refused(self):
        # A dBase III table of NAME C(10), NOTE C(20) and SCORE N(6) with a
        # stray byte 17 of 1 on NAME and 300 bytes of padding behind each
        # record: read wide, NAME is 266 bytes and SCORE lies in the padding;
        # read narrow, the fields leave 300 bytes over. python3-dbf and
        # DBD::XBase refuse it, and so do we.
        rows = [("abc", "note", 7), ("第二行", "x", 8)]
        for name, write in (("py", write_notes_python), ("pl", write_notes_perl)):
            with self.subTest(writer=name):
                write(name, rows, 20, "db3")
                with open(name + ".dbf", "rb") as file:
                    data = bytearray(file.read())
                count, header, length = struct.unpack_from("<IHH", data, 4)
                self.assertEqual(length, 1 + 10 + 20 + 6)
                data[32 + 17] = 1
                struct.pack_into("<H", data, 10, length + 300)
                records = [bytes(data[header + i * length:header + (i + 1) * length]) + b"#" * 300
                           for i in range(count)]
                padded = bytes(data[:header]) + b"".join(records) + bytes(data[header + count * length:])
                with open(name + ".dbf", "wb") as file:
                    file.write(padded)
                self.assert_refused_by_all(name)

    def test_follows_a_perl_index(self):
        # Perl links sibling leaves by page number rather than by offset, so
        # a walk through its leaves stays within one leaf here; seeking
        # descends through its interior nodes.
        keys = ["K%03d" % (i * 37 % 30) for i in range(30)]
        perl(PERL_CREATE_PAIR, "pl", *keys)
        order = run_tool("order", "pl", "pl", "ID")
        self.assertEqual([keys[int(r)] for r in order], sorted(keys))

    def test_seeks_in_a_perl_index_of_several_levels(self):
        keys = ["K%03d" % (i * 37 % 100) for i in range(100)]
        perl(PERL_CREATE_PAIR, "pl", *keys)
        self.assertEqual([line for line in run_tool("order", "pl", "pl", "ID") if line.startswith("missing")], [])

    def test_grown_index_reads_right_elsewhere(self):
        keys = ["K%03d" % i for i in range(10)]
        perl(PERL_CREATE_PAIR, "gr", *keys)
        generator = random.Random(5)
        for batch in range(4):
            added = ["SAME" if generator.random() < 0.4 else "K%03d" % generator.randrange(300)
                     for _ in range(400)]
            added += ["Z%03d" % (batch * 10 + i) for i in range(10)]  # above every key
            run_tool("insert", "gr", "gr", "ID", *added)
            keys += added
        stored = check_tree("gr.idx", keys)
        self.assertEqual([k.rstrip(b" ").decode() for k in stored], sorted(keys))
        perl_order = [line.split("|") for line in perl(PERL_INDEX_ORDER, "gr.idx")]
        self.assertEqual([k.rstrip() for k, _ in perl_order], sorted(keys))
        self.assertEqual(sorted(int(r) for _, r in perl_order), list(range(1, len(keys) + 1)))
        run_tool("order", "gr", "gr", "ID")  # every key found by Seek

    def test_two_processes_append_to_one_table(self):
        table = dbf.Table("race.dbf", "ID C(10)", dbf_type="db3")
        table.open(dbf.READ_WRITE)
        table.close()
        writers = [subprocess.Popen(TOOL + ["race", "race", "ID", tag, "300"]) for tag in ("A", "B")]
        self.assertEqual([w.wait() for w in writers], [0, 0])
        table = dbf.Table("race.dbf")
        table.open(dbf.READ_ONLY)
        ids = sorted(r.id.strip() for r in table)
        table.close()
        self.assertEqual(ids, sorted(["%s%d" % (t, i) for t in "AB" for i in range(300)]))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
