"""Whether an object's calls of a guarded function all take one read-only form.

An allowance names the object, the guarded function and the one wrapper
function of that object that may call it. The object's code is read as the
toolchain disassembles it (x86-64, the Windows calling convention): every
reference to the guarded function must be a call (or a jump in its place)
made by the wrapper, and each argument that the form lists
(gate_routes.READ_ONLY_FORMS) must be a constant the wrapper writes itself,
whole, after its last call and after every branch into the way (a number,
or a text of the object's read-only data), and one of the values the form
lists for it. A reference from any other function that the link reaches,
from the object's data, or one that only takes the function's address
fails; so does an argument the wrapper passes on from its caller, as its
caller could choose a mode that writes, and a value the list does not hold
(a flag, a mode letter), whatever it does. Another function of the object
may hold the call only where nothing in the link reaches it (a library's
save that the program never calls).
"""

import re

import gate_routes

# The registers of the first four arguments, each under every name of its
# parts; later arguments lie on the stack above the callee's home space.
ARGUMENT_REGISTERS = [
    {"rcx", "ecx", "cx", "cl", "ch"},
    {"rdx", "edx", "dx", "dl", "dh"},
    {"r8", "r8d", "r8w", "r8b"},
    {"r9", "r9d", "r9w", "r9b"},
]
# The names that write a whole argument: a write of a lower part leaves
# the rest as it was.
WHOLE_REGISTERS = {"rcx", "ecx", "rdx", "edx", "r8", "r8d", "r9", "r9d"}
# The names that write all 64 bits by themselves, as an address needs.
FULL_REGISTERS = {"rcx", "rdx", "r8", "r9"}
# Instructions that write rcx or rdx without naming it.
IMPLIED_WRITES = {
    "rcx": {"rep", "repz", "repnz", "repe", "repne", "cpuid", "rdtscp", "loop", "loope", "loopne"},
    "rdx": {"cqto", "cltd", "cwtd", "mul", "div", "idiv", "rdtsc", "rdtscp", "cpuid", "mulx"},
}

LABEL = re.compile(r"^([0-9a-f]+) <(.+)>:$")
INSTRUCTION = re.compile(r"^\s+([0-9a-f]+):\t(\S+)\s*(.*)$")
RELOCATION = re.compile(r"^\s+[0-9a-f]+: (?:IMAGE_REL_|R_)\S+\s+(\S+)$")
SECTION = re.compile(r"^Disassembly of section (\S+):$")
RELOCATION_HEAD = re.compile(r"^RELOCATION RECORDS FOR \[(.+)\]:$")


class Instruction:
    def __init__(self, address, mnemonic, operands, place):
        self.address, self.mnemonic, self.operands = address, mnemonic, operands
        # The symbol objdump names for the place a relative operand points
        # to (its comment), read where no relocation names one.
        self.place = place
        self.references = []


class Function:
    def __init__(self, section, symbol, address):
        self.section, self.symbol, self.address, self.instructions = section, symbol, address, []


def disassembled(objdump_output):
    """The object's functions, each with its instructions and the symbols
    their relocations name, and the names of its sections of code."""
    functions, sections, section, current = [], set(), None, None
    for line in objdump_output.splitlines():
        head = SECTION.match(line)
        if head:
            section, current = head.group(1), None
            sections.add(section)
            continue
        label = LABEL.match(line)
        if label:
            current = Function(section, label.group(2), int(label.group(1), 16))
            functions.append(current)
            continue
        instruction = INSTRUCTION.match(line)
        if instruction and current:
            operands, _, comment = instruction.group(3).partition("#")
            place = re.search(r"<([^>+]+)", comment)
            current.instructions.append(Instruction(int(instruction.group(1), 16), instruction.group(2),
                                                    operands.strip(), place.group(1) if place else None))
            continue
        relocation = RELOCATION.match(line)
        if relocation and current and current.instructions:
            current.instructions[-1].references.append(relocation.group(1))
    return functions, sections


def data_references(objdump_output, code_sections):
    """The relocations of the object's other sections: {section: [(offset, type, symbol)]}."""
    found, section = {}, None
    for line in objdump_output.splitlines():
        head = RELOCATION_HEAD.match(line)
        if head:
            section = head.group(1)
            continue
        fields = line.split()
        if section and section not in code_sections and len(fields) == 3 and re.fullmatch(r"[0-9a-f]+", fields[0]):
            found.setdefault(section, []).append((int(fields[0], 16), fields[1], fields[2]))
    return found


def operands_of(text):
    """The operands of an instruction in AT&T order (the destination last),
    split at the commas outside parentheses."""
    operands, depth, start = [], 0, 0
    for at, char in enumerate(text):
        depth += char == "("
        depth -= char == ")"
        if char == "," and depth == 0:
            operands.append(text[start:at].strip())
            start = at + 1
    if text.strip():
        operands.append(text[start:].strip())
    return operands


def writes(instruction, register_names, stack_slot):
    """True when the instruction may write the argument's place."""
    operands = operands_of(instruction.operands)
    mnemonic = instruction.mnemonic
    if register_names:
        named = [operand for operand in operands if operand.lstrip("%") in register_names]
        implied = next(iter(register_names & {"rcx", "rdx"}), None)
        if implied and re.fullmatch(r"(%s)[bwlq]?" % "|".join(IMPLIED_WRITES[implied]), mnemonic):
            return True
        if implied == "rdx" and re.fullmatch(r"imul[bwlq]?", mnemonic) and len(operands) == 1:
            return True
        if mnemonic.startswith("xchg") or mnemonic.startswith("xadd") or mnemonic.startswith("cmpxchg"):
            return bool(named)
        return bool(operands) and operands[-1].lstrip("%") in register_names
    return bool(operands) and operands[-1] == stack_slot


def constant_written(instruction, register_names, kind):
    """The constant the writing instruction puts in the whole argument's
    place, or None when it is not a constant of its own. A word is the low
    half of its place; a pointer is all of it, and a register's 32-bit write
    clears the upper half."""
    operands = operands_of(instruction.operands)
    if len(operands) != 2:
        return None
    if register_names:
        whole = operands[1].lstrip("%") in WHOLE_REGISTERS
    else:
        whole = instruction.mnemonic == "movq" or (kind == gate_routes.WORD and instruction.mnemonic == "movl")
    value = None
    if whole and instruction.mnemonic.startswith("mov") and operands[0].startswith("$"):
        value = int(operands[0][1:], 16) & 0xFFFFFFFFFFFFFFFF
    if whole and register_names and instruction.mnemonic.startswith("xor") and operands[0] == operands[1]:
        value = 0
    if value is not None and kind == gate_routes.WORD:
        value &= 0xFFFFFFFF
    return value


def fixed_argument(function, at, position, kind, tail_call):
    """The constant that argument position holds when the function's
    instruction at index at calls, or None when it is not one the function
    set itself on every way to the call."""
    register_names = ARGUMENT_REGISTERS[position - 1] if position <= 4 else None
    written = last_write(function, at, position, tail_call)
    return constant_written(written, register_names, kind) if written else None


def last_write(function, at, position, tail_call):
    """The instruction that last writes argument position before the
    function's instruction at index at calls, when it is on the one way
    there; None otherwise."""
    register_names = ARGUMENT_REGISTERS[position - 1] if position <= 4 else None
    stack_slot = None if register_names else "0x%x(%%rsp)" % (0x20 + 8 * (position - 5) + (8 if tail_call else 0))
    call = function.instructions[at]
    branch_targets = set()
    for instruction in function.instructions:
        if instruction.mnemonic.startswith("j") and not instruction.references:
            target = re.match(r"([0-9a-f]+)\b", instruction.operands)
            if not target:
                return None  # a jump through a table or register: where it lands is not read here
            branch_targets.add(int(target.group(1), 16))
    for instruction in reversed(function.instructions[:at]):
        if instruction.mnemonic.startswith("call"):
            return None
        moves_stack = (instruction.mnemonic.startswith(("push", "pop"))
                       or operands_of(instruction.operands)[-1:] == ["%rsp"])
        if stack_slot and moves_stack:
            return None
        if writes(instruction, register_names, stack_slot):
            if any(instruction.address < target <= call.address for target in branch_targets):
                return None
            return instruction
    return None


def without_parameters(name):
    """A demangled function name without its parameter list and qualifiers."""
    name = re.sub(r"(\s+(const|volatile|&|&&))+$", "", name)
    if not name.endswith(")"):
        return name
    depth = 0
    for at in range(len(name) - 1, -1, -1):
        depth += name[at] == ")"
        depth -= name[at] == "("
        if depth == 0:
            return name[:at]
    return name


def section_bytes(objdump_output):
    """The bytes of each section as objdump -s prints them: {section: bytes}."""
    contents, section = {}, None
    for line in objdump_output.splitlines():
        head = re.match(r"Contents of section (\S+):", line)
        if head:
            section = head.group(1)
            contents[section] = bytearray()
            continue
        row = re.match(r" [0-9a-f]+ ((?:[0-9a-f]{2,8} ){1,4})", line)
        if row and section:
            contents[section].extend(bytes.fromhex(row.group(1).replace(" ", "")))
    return contents


def reached_functions(functions, code_sections, data, contents, linked_elsewhere):
    """The symbols of the object's functions that the link reaches: those
    another object names (linked_elsewhere: their undefined symbols), those
    whose address the object's data holds (a table of virtual functions, a
    constructor list; the unwinding tables aside), and what those call or
    take the address of, by a symbol or by a place in a section of the
    object. A reference whose place cannot be read reaches every function
    of its section."""
    by_symbol = {function.symbol: function for function in functions}
    by_section = {}
    for function in functions:
        by_section.setdefault(function.section, []).append(function)

    def referenced(symbol, offset):
        if symbol in by_symbol:
            return [by_symbol[symbol]]
        if symbol not in code_sections:
            return []
        if offset is None:
            return by_section[symbol]
        before = [function for function in by_section[symbol] if function.address <= offset]
        return [max(before, key=lambda function: function.address)] if before else []

    roots = [by_symbol[symbol] for symbol in linked_elsewhere if symbol in by_symbol]
    for section, entries in data.items():
        if section.startswith((".pdata", ".xdata")):
            continue
        for offset, kind, symbol in entries:
            width = 8 if kind.endswith("ADDR64") else 4
            place = contents.get(section, b"")[offset:offset + width]
            roots += referenced(symbol, int.from_bytes(place, "little") if len(place) == width else None)
    edges = {}
    for function in functions:
        targets = edges.setdefault(function.symbol, [])
        for at, instruction in enumerate(function.instructions):
            following = function.instructions[at + 1].address if at + 1 < len(function.instructions) else None
            direct = re.match(r"([0-9a-f]+) <([^>+]+)", instruction.operands)
            relative = re.search(r"(-?0x[0-9a-f]+)\(%rip\)", instruction.operands)
            if instruction.references:
                # A section's place: the call's target past the next
                # instruction, or the displacement from the instruction's end.
                offset = None
                if direct and following is not None:
                    offset = int(direct.group(1), 16) - following
                elif relative:
                    offset = int(relative.group(1), 16)
                for symbol in instruction.references:
                    targets += referenced(symbol, offset)
            else:
                targets += [by_symbol[symbol] for symbol in (direct and direct.group(2), instruction.place)
                            if symbol in by_symbol]
    reached, waiting = set(), list(roots)
    while waiting:
        function = waiting.pop()
        if function.symbol not in reached:
            reached.add(function.symbol)
            waiting += edges[function.symbol]
    return reached


def text_argument(function, at, position, contents, tail_call):
    """The constant text that argument position points to when the
    function's instruction at index at calls: the object's own read-only
    data, its address loaded whole by the function itself; None otherwise."""
    written = last_write(function, at, position, tail_call)
    operands = operands_of(written.operands) if written else []
    place = re.fullmatch(r"(0x[0-9a-f]+)\(%rip\)", operands[0]) if len(operands) == 2 else None
    sections = [symbol for symbol in written.references if symbol.startswith(".rdata")] if written else []
    if not (place and written.mnemonic.startswith("lea") and len(sections) == 1
            and operands[1].lstrip("%") in FULL_REGISTERS):
        return None
    data = contents.get(sections[0], b"")
    start = int(place.group(1), 16)
    end = data.find(b"\0", start)
    return bytes(data[start:end]).decode("latin-1") if end >= 0 else None


def problems(disassembly, relocations, contents, guarded, wrapper, names, linked_elsewhere):
    """What keeps the object's references to a guarded function from all
    being read-only calls by the wrapper, but for those in code that the
    link never reaches: [(function called, why)]. The guarded matches a
    function's name as the gate names it (demangled, without __imp_);
    wrapper matches the wrapper's name without its parameters (an empty
    one matches none); names demangles symbols."""
    def called(symbol):
        symbol = symbol[len("__imp_"):] if symbol.startswith("__imp_") else symbol
        name = names.get(symbol, symbol)
        return name if guarded.fullmatch(name) else None

    functions, code_sections = disassembled(disassembly)
    data = data_references(relocations, code_sections)
    reached = reached_functions(functions, code_sections, data, contents, linked_elsewhere)
    found = []
    for section, entries in data.items():
        found += [(name, " (its address in the object's data %s)" % section)
                  for name in filter(None, (called(symbol) for _, _, symbol in entries))]
    for function in functions:
        shown = without_parameters(names.get(function.symbol, function.symbol))
        for at, instruction in enumerate(function.instructions):
            for name in filter(None, map(called, instruction.references)):
                if not wrapper.fullmatch(shown):
                    if function.symbol in reached:
                        found.append((name, " (in %s, not the allowed wrapper)" % shown))
                    continue
                tail_call = instruction.mnemonic.startswith("jmp")
                if not (instruction.mnemonic.startswith("call") or tail_call):
                    found.append((name, " (its address taken in %s)" % shown))
                    continue
                form = gate_routes.READ_ONLY_FORMS.get(name)
                if form is None:
                    found.append((name, " (in %s: no read-only form of it is known)" % shown))
                    continue
                for position, what, kind, listed in form:
                    if kind == gate_routes.TEXT:
                        text = text_argument(function, at, position, contents, tail_call)
                        if text is None:
                            found.append((name, " (in %s, its %s not a fixed text)" % (shown, what)))
                        elif not listed(text):
                            found.append((name, ' (in %s, its %s "%s")' % (shown, what, text)))
                        continue
                    value = fixed_argument(function, at, position, kind, tail_call)
                    if value is None:
                        found.append((name, " (in %s, its %s not fixed)" % (shown, what)))
                    elif not listed(value):
                        found.append((name, " (in %s, its %s 0x%x)" % (shown, what, value)))
    return found
