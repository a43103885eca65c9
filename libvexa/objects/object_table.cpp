/*
 * Holds every known device object in one constant table and answers, by id, which table row
 * describes that object. Each row gives an object's id, display type, size, read and write role
 * masks, content kind and optional display name. The row order follows the device's topics, not
 * the ids, so lookups do not search the table. Instead the compiler builds an index array from id
 * to row number once. The constants depend on each other in a fixed order: the table, then the
 * highest id, then the index size, the index, and the build-time checks. find() reads only the
 * finished index and table. A duplicate id, a wrongly sized row or an oversized table stops the
 * build instead of showing up at run time.
 */
#include "objects/object_table.h"

#include <array>
#include <limits>

namespace Vexa::ObjectTable {

namespace {

using T = NetworkObject::DisplayType;
// Short aliases for the two content kinds, so each row stays one aligned line next to the
// one-letter display type alias above. Plain is the kind of almost every row. Secret appears only
// on the new-password, recovery PUK, token secret, password argument and key argument rows.
// Changing a row's kind means changing only its sixth column. The checks further down do not look
// at this column, so a wrong kind is not caught at build time.
constexpr Content Plain = Content::Plain;
// The Secret rows are all credential inputs with large or blob sizes (258, 40 or 16 bytes), and
// most of them have read mask 0, so no role may read them back. The recovery PUK row is the
// exception: its read and write masks are both 8.
constexpr Content Secret = Content::Secret;

// Every object of the flame monitors, one row per id:
//   id, display type, size in bytes, read role mask, write role mask, content, display name.
// Role masks are UserManagement::Role bits: 5 ControlSystem+Technician, 8 Manufacturer,
// 12 Technician+Manufacturer, 14 +Operator, 15 +ControlSystem, 16 SecurityUser,
// 32 SecurityAdmin, 44 Technician+Manufacturer+SecurityAdmin, 46 +Operator,
// 48 SecurityUser+SecurityAdmin, 78 Operator+Technician+Manufacturer+SafetyExpert,
// 110 78+SecurityAdmin, 1024 Developer. A row without a name is named "Parameter #<id>".
constexpr Record kTable[] = {
    // Identity and communication
    // - manufacturer name, device name
    {    0, T::Ascii,             20,   15,    8, Plain,  nullptr},
    {   10, T::Ascii,             20,   15,    8, Plain,  nullptr},
    // - device type code
    {   20, T::Bcd64,              8,   15,    8, Plain,  nullptr},
    // - device serial number
    {   24, T::Ascii,             10,   15,    0, Plain,  nullptr},
    // - silicon serial number
    {   29, T::Hex64,              8,   12,    0, Plain,  nullptr},
    // - hardware revision
    {   33, T::Bcd16,              2,   15,    8, Plain,  nullptr},
    // - primary and secondary firmware revision
    {   34, T::Bcd32,              4,   15,    0, Plain,  nullptr},
    {   36, T::Bcd32,              4,   15,    0, Plain,  nullptr},
    // - manufacturing date
    {   38, T::DateTime,           4,    8,    8, Plain,  nullptr},
    // - device id
    {   61, T::Bcd32,              4,   15,    0, Plain,  nullptr},
    // - Modbus address
    {  128, T::Unsigned16,         2,   15,    8, Plain,  "Modbus address"},
    // - protocol revision, common and specific part
    {  129, T::Bcd16,              2,   15,    0, Plain,  nullptr},
    {  130, T::Bcd16,              2,   15,    0, Plain,  nullptr},
    // - device date and time
    {  131, T::DateTime,           4,   14,    5, Plain,  nullptr},
    // - Modbus communication settings, Modbus termination
    {  133, T::Binary16,           2,   14,   12, Plain,  "Modbus communication settings"},
    {  138, T::Binary16,           2,   14,   12, Plain,  "Modbus termination"},
    // - Modbus and USB online time-outs
    {  135, T::Word16,             2,   12,   12, Plain,  "Modbus online time-out"},
    {  136, T::Word16,             2,   12,   12, Plain,  "USB online time-out"},
    // - Bluetooth LE name
    {  148, T::Utf8String,        18,   14,   14, Plain,  nullptr},
    // - device status
    {  276, T::Binary32,           4,   15,    0, Plain,  nullptr},

    // Outputs
    // - variable output k: type code, integration time
    {  521, T::Unsigned16,         2,   14,   12, Plain,  "Variable output 0 - Type code"},
    {  553, T::Unsigned16,         2,   14,   12, Plain,  "Variable output 1 - Type code"},
    {  585, T::Unsigned16,         2,   14,   12, Plain,  "Variable output 2 - Type code"},
    {  617, T::Unsigned16,         2,   14,   12, Plain,  "Variable output 3 - Type code"},
    {  522, T::Unsigned16,         2,   14,   12, Plain,  "Variable output 0 - Integration time"},
    {  554, T::Unsigned16,         2,   14,   12, Plain,  "Variable output 1 - Integration time"},
    {  586, T::Unsigned16,         2,   14,   12, Plain,  "Variable output 2 - Integration time"},
    {  618, T::Unsigned16,         2,   14,   12, Plain,  "Variable output 3 - Integration time"},
    // - variable output k: signal range start, end
    {  531, T::Float,              4,   14,   12, Plain,  "Variable output 0 - Signal range start"},
    {  563, T::Float,              4,   14,   12, Plain,  "Variable output 1 - Signal range start"},
    {  595, T::Float,              4,   14,   12, Plain,  "Variable output 2 - Signal range start"},
    {  627, T::Float,              4,   14,   12, Plain,  "Variable output 3 - Signal range start"},
    {  533, T::Float,              4,   14,   12, Plain,  "Variable output 0 - Signal range end"},
    {  565, T::Float,              4,   14,   12, Plain,  "Variable output 1 - Signal range end"},
    {  597, T::Float,              4,   14,   12, Plain,  "Variable output 2 - Signal range end"},
    {  629, T::Float,              4,   14,   12, Plain,  "Variable output 3 - Signal range end"},
    // - variable output k: setup
    {  535, T::Binary16,           2,   14,   12, Plain,  nullptr},
    {  567, T::Binary16,           2,   14,   12, Plain,  nullptr},
    {  599, T::Binary16,           2,   14,   12, Plain,  nullptr},
    {  631, T::Binary16,           2,   14,   12, Plain,  nullptr},
    // - current outputs: channel
    {  768, T::Unsigned16,         2,   14,   12, Plain,  "Current output 1 - Channel"},
    {  832, T::Unsigned16,         2,   14,   12, Plain,  "Current output 2 - Channel"},
    {  840, T::Unsigned16,         2,   14,   12, Plain,  nullptr},
    {  848, T::Unsigned16,         2,   14,   12, Plain,  nullptr},
    // - current outputs: failure value
    {  778, T::Float,              4,   14,   12, Plain,  "Current output 1 - Failure value"},
    {  837, T::Float,              4,   14,   12, Plain,  "Current output 2 - Failure value"},
    {  845, T::Float,              4,   14,   12, Plain,  nullptr},
    {  853, T::Float,              4,   14,   12, Plain,  nullptr},
    // - current outputs: failure information setup
    {  780, T::Binary16,           2,   14,   12, Plain,  "Current output 1 - Failure info setup"},
    {  839, T::Binary16,           2,   14,   12, Plain,  "Current output 2 - Failure info setup"},
    {  847, T::Binary16,           2,   14,   12, Plain,  nullptr},
    {  855, T::Binary16,           2,   14,   12, Plain,  nullptr},
    // - current output range
    { 2080, T::PredefinedString,   2,   14,   12, Plain,  "Current output range"},

    // Functions, messages and message log
    // - restart device, save parameters
    { 1024, T::BinaryFunction,     2,   14,   12, Plain,  nullptr},
    { 1038, T::BinaryFunction,     2,   14,   12, Plain,  nullptr},
    // - active information, warning, simple-error and critical-error message bits
    { 1280, T::Binary64,           8,   14,    0, Plain,  nullptr},
    { 1284, T::Binary64,           8,   14,    0, Plain,  nullptr},
    { 1288, T::Binary64,           8,   14,    0, Plain,  nullptr},
    { 1292, T::Binary64,           8,   14,    0, Plain,  nullptr},
    // - message-log entry count
    { 1296, T::Unsigned16,         2,   14,    0, Plain,  nullptr},
    // - message-log segment pointer
    { 1297, T::Unsigned16,         2,   14,   14, Plain,  nullptr},
    // - message codes 1 to 10 of the segment
    { 1298, T::Hex16,              2,   14,    0, Plain,  nullptr},
    { 1301, T::Hex16,              2,   14,    0, Plain,  nullptr},
    { 1304, T::Hex16,              2,   14,    0, Plain,  nullptr},
    { 1307, T::Hex16,              2,   14,    0, Plain,  nullptr},
    { 1310, T::Hex16,              2,   14,    0, Plain,  nullptr},
    { 1313, T::Hex16,              2,   14,    0, Plain,  nullptr},
    { 1316, T::Hex16,              2,   14,    0, Plain,  nullptr},
    { 1319, T::Hex16,              2,   14,    0, Plain,  nullptr},
    { 1322, T::Hex16,              2,   14,    0, Plain,  nullptr},
    { 1325, T::Hex16,              2,   14,    0, Plain,  nullptr},
    // - their time stamps
    { 1299, T::DateTime,           4,   14,    0, Plain,  nullptr},
    { 1302, T::DateTime,           4,   14,    0, Plain,  nullptr},
    { 1305, T::DateTime,           4,   14,    0, Plain,  nullptr},
    { 1308, T::DateTime,           4,   14,    0, Plain,  nullptr},
    { 1311, T::DateTime,           4,   14,    0, Plain,  nullptr},
    { 1314, T::DateTime,           4,   14,    0, Plain,  nullptr},
    { 1317, T::DateTime,           4,   14,    0, Plain,  nullptr},
    { 1320, T::DateTime,           4,   14,    0, Plain,  nullptr},
    { 1323, T::DateTime,           4,   14,    0, Plain,  nullptr},
    { 1326, T::DateTime,           4,   14,    0, Plain,  nullptr},
    // - count of each message 1 to 255
    { 1537, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1538, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1539, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1540, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1541, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1542, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1543, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1544, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1545, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1546, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1547, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1548, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1549, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1550, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1551, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1552, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1553, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1554, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1555, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1556, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1557, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1558, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1559, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1560, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1561, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1562, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1563, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1564, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1565, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1566, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1567, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1568, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1569, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1570, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1571, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1572, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1573, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1574, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1575, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1576, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1577, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1578, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1579, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1580, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1581, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1582, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1583, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1584, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1585, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1586, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1587, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1588, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1589, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1590, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1591, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1592, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1593, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1594, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1595, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1596, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1597, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1598, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1599, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1600, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1601, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1602, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1603, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1604, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1605, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1606, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1607, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1608, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1609, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1610, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1611, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1612, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1613, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1614, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1615, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1616, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1617, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1618, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1619, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1620, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1621, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1622, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1623, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1624, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1625, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1626, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1627, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1628, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1629, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1630, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1631, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1632, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1633, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1634, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1635, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1636, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1637, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1638, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1639, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1640, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1641, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1642, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1643, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1644, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1645, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1646, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1647, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1648, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1649, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1650, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1651, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1652, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1653, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1654, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1655, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1656, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1657, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1658, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1659, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1660, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1661, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1662, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1663, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1664, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1665, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1666, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1667, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1668, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1669, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1670, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1671, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1672, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1673, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1674, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1675, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1676, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1677, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1678, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1679, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1680, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1681, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1682, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1683, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1684, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1685, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1686, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1687, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1688, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1689, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1690, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1691, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1692, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1693, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1694, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1695, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1696, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1697, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1698, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1699, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1700, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1701, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1702, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1703, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1704, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1705, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1706, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1707, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1708, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1709, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1710, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1711, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1712, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1713, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1714, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1715, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1716, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1717, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1718, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1719, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1720, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1721, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1722, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1723, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1724, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1725, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1726, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1727, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1728, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1729, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1730, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1731, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1732, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1733, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1734, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1735, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1736, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1737, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1738, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1739, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1740, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1741, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1742, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1743, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1744, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1745, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1746, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1747, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1748, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1749, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1750, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1751, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1752, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1753, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1754, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1755, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1756, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1757, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1758, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1759, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1760, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1761, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1762, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1763, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1764, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1765, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1766, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1767, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1768, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1769, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1770, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1771, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1772, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1773, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1774, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1775, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1776, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1777, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1778, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1779, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1780, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1781, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1782, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1783, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1784, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1785, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1786, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1787, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1788, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1789, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1790, T::Word16,             2,   12,   12, Plain,  nullptr},
    { 1791, T::Word16,             2,   12,   12, Plain,  nullptr},

    // Flame monitor state and safety gateway
    // - safety tag
    { 2048, T::Unsigned32,         4,   15,    0, Plain,  nullptr},
    // - flame monitor status
    { 2052, T::Binary32,           4,   14,    0, Plain,  nullptr},
    // - time in the current state
    { 2054, T::Time,               4,   14,    0, Plain,  nullptr},
    // - active range
    { 2056, T::Unsigned16,         2,   15,    0, Plain,  nullptr},
    // - device temperature
    { 2057, T::Float,              4,   14,    0, Plain,  nullptr},
    // - safety kernel firmware version
    { 2059, T::Bcd32,              4,   14,    0, Plain,  nullptr},
    // - safety kernel system mode
    { 2061, T::PredefinedString,   2,   14,    0, Plain,  nullptr},
    // - setup progress
    { 2062, T::Binary16,           2,   14,   12, Plain,  nullptr},
    // - active intensity threshold
    { 2063, T::Unsigned32,         4,   15,    0, Plain,  nullptr},
    // - active UV filter to active FFDT
    { 2065, T::Unsigned16,         2,   15,    0, Plain,  nullptr},
    { 2066, T::Unsigned16,         2,   15,    0, Plain,  nullptr},
    { 2067, T::Unsigned16,         2,   15,    0, Plain,  nullptr},
    { 2068, T::Unsigned16,         2,   15,    0, Plain,  nullptr},
    // - safety communication state
    { 2183, T::Unsigned32,         4,   78,    0, Plain,  nullptr},
    // - gateway input state, gateway output state
    { 2185, T::Unsigned16,         2,   78,    0, Plain,  nullptr},
    { 2205, T::Unsigned16,         2,   78,    0, Plain,  nullptr},
    // - gateway input data
    { 2186, T::Blob,              38,    0,   78, Plain,  nullptr},
    // - gateway output reference write
    { 2206, T::Unsigned16,         2,    0,   78, Plain,  nullptr},
    // - gateway output data
    { 2207, T::Blob,              78,   78,    0, Plain,  nullptr},
    // - CRC over all parameters
    { 3213, T::Unsigned32,         4,   78,    0, Plain,  nullptr},

    // Intensities, statistics and self-learning
    // - intensity segment type and pointer
    { 2372, T::Unsigned16,         2,   14,   14, Plain,  nullptr},
    { 2373, T::Unsigned16,         2,   14,   14, Plain,  nullptr},
    // - data set number
    { 2374, T::Unsigned16,         2,   14,    0, Plain,  nullptr},
    // - intensity values 1 to 25 of the segment
    { 2375, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2377, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2379, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2381, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2383, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2385, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2387, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2389, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2391, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2393, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2395, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2397, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2399, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2401, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2403, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2405, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2407, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2409, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2411, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2413, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2415, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2417, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2419, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2421, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2423, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    // - block intensity values 1 to 25
    { 2425, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 2427, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 2429, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 2431, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 2433, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 2435, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 2437, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 2439, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 2441, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 2443, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 2445, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 2447, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 2449, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 2451, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 2453, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 2455, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 2457, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 2459, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 2461, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 2463, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 2465, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 2467, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 2469, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 2471, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 2473, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    // - intensity per filter and channel
    { 2475, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2477, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2479, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2481, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2483, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2485, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2487, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2489, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2491, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2493, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2495, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2497, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2499, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2501, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2503, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2505, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2507, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2509, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2511, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2513, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    // - operating time, flame-on time, flame-off time and a fourth time counter
    { 2640, T::Time,               4,   14,    0, Plain,  nullptr},
    { 2642, T::Time,               4,   14,    0, Plain,  nullptr},
    { 2644, T::Time,               4,   14,    0, Plain,  nullptr},
    { 2646, T::Time,               4,   14,    0, Plain,  nullptr},
    // - flame relay switching cycles
    { 2648, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    // - statistics calculation status
    { 2680, T::Binary16,           2,   14,    0, Plain,  nullptr},
    // - statistics segment types
    { 2681, T::Unsigned16,         2,   14,   14, Plain,  nullptr},
    { 2682, T::Unsigned16,         2,   14,   14, Plain,  nullptr},
    // - statistical intensity for filters 1 to 10
    { 2683, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2685, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2687, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2689, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2691, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2693, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2695, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2697, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2699, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2701, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    // - reset of minimum, maximum and mean
    { 2703, T::PredefinedString,   2,   14,   12, Plain,  nullptr},
    // - self-learn data set counters (flame on, flame off)
    { 2833, T::Unsigned16,         2,   14,    0, Plain,  nullptr},
    { 2834, T::Unsigned16,         2,   14,    0, Plain,  nullptr},
    // - self-learn data set pointer and segment types
    { 2835, T::Unsigned16,         2,   14,   14, Plain,  nullptr},
    { 2836, T::Unsigned16,         2,   14,   14, Plain,  nullptr},
    { 2837, T::Unsigned16,         2,   14,   14, Plain,  nullptr},
    // - self-learning operating time
    { 2838, T::Time,               4,   14,    0, Plain,  nullptr},
    // - self-learning type
    { 2840, T::PredefinedString,   2,   14,    0, Plain,  nullptr},
    // - self-learning duration
    { 2841, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    // - active range of self-learning
    { 2843, T::Unsigned16,         2,   14,   12, Plain,  nullptr},
    // - extremum intensity for filters 1 to 10
    { 2844, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2846, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2848, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2850, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2852, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2854, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2856, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2858, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2860, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    { 2862, T::Unsigned32,         4,   14,    0, Plain,  nullptr},
    // - self-learning temperature
    { 2864, T::Float,              4,   14,    0, Plain,  nullptr},
    // - external self-learn data set counters
    { 2884, T::Unsigned16,         2,   12,    0, Plain,  nullptr},
    { 2885, T::Unsigned16,         2,   12,    0, Plain,  nullptr},
    // - external data set pointer and segment type
    { 2886, T::Unsigned16,         2,   12,   14, Plain,  nullptr},
    { 2887, T::Unsigned16,         2,   12,   14, Plain,  nullptr},
    // - external segment type, active range
    { 2888, T::Unsigned16,         2,   12,   12, Plain,  nullptr},
    { 2894, T::Unsigned16,         2,   12,   12, Plain,  nullptr},
    // - external self-learning time stamp
    { 2889, T::Time,               4,   12,   12, Plain,  nullptr},
    // - external self-learning type
    { 2891, T::PredefinedString,   2,   12,    0, Plain,  nullptr},
    // - external self-learning duration
    { 2892, T::Unsigned32,         4,   12,   12, Plain,  nullptr},
    // - data set comment
    { 2895, T::Ascii,             40,   12,   12, Plain,  nullptr},
    // - external extremum intensity for filters 1 to 10
    { 2915, T::Unsigned32,         4,   14,   12, Plain,  nullptr},
    { 2917, T::Unsigned32,         4,   14,   12, Plain,  nullptr},
    { 2919, T::Unsigned32,         4,   14,   12, Plain,  nullptr},
    { 2921, T::Unsigned32,         4,   14,   12, Plain,  nullptr},
    { 2923, T::Unsigned32,         4,   14,   12, Plain,  nullptr},
    { 2925, T::Unsigned32,         4,   14,   12, Plain,  nullptr},
    { 2927, T::Unsigned32,         4,   14,   12, Plain,  nullptr},
    { 2929, T::Unsigned32,         4,   14,   12, Plain,  nullptr},
    { 2931, T::Unsigned32,         4,   14,   12, Plain,  nullptr},
    { 2933, T::Unsigned32,         4,   14,   12, Plain,  nullptr},
    // - external self-learning temperature
    { 2935, T::Float,              4,   12,   12, Plain,  nullptr},
    // - save external self-learn data, reset it to default
    { 2937, T::BinaryFunction,     2,   12,   12, Plain,  nullptr},
    { 2938, T::BinaryFunction,     2,   12,   12, Plain,  nullptr},
    // - ten 40-byte texts
    { 2955, T::Ascii,             40,   14,   12, Plain,  nullptr},
    { 2975, T::Ascii,             40,   14,   12, Plain,  nullptr},
    { 2995, T::Ascii,             40,   14,   12, Plain,  nullptr},
    { 3015, T::Ascii,             40,   14,   12, Plain,  nullptr},
    { 3035, T::Ascii,             40,   14,   12, Plain,  nullptr},
    { 3055, T::Ascii,             40,   14,   12, Plain,  nullptr},
    { 3075, T::Ascii,             40,   14,   12, Plain,  nullptr},
    { 3095, T::Ascii,             40,   14,   12, Plain,  nullptr},
    { 3115, T::Ascii,             40,   14,   12, Plain,  nullptr},
    { 3135, T::Ascii,             40,   14,   12, Plain,  nullptr},
    // - use not documented
    { 3237, T::Unsigned16,         2,   14,   14, Plain,  nullptr},
    { 3238, T::Unsigned16,         2,   14,    0, Plain,  nullptr},
    { 3239, T::Unsigned16,         2,   14,    0, Plain,  nullptr},
    { 3240, T::Unsigned16,         2,   14,    0, Plain,  nullptr},
    { 3241, T::Unsigned16,         2,   14,    0, Plain,  nullptr},
    { 3242, T::Unsigned16,         2,   14,    0, Plain,  nullptr},
    { 3243, T::Unsigned16,         2,   14,    0, Plain,  nullptr},
    { 3244, T::Unsigned16,         2,   14,    0, Plain,  nullptr},
    { 3245, T::Unsigned16,         2,   14,    0, Plain,  nullptr},
    { 3246, T::Unsigned16,         2,   14,    0, Plain,  nullptr},
    { 3247, T::Unsigned16,         2,   14,    0, Plain,  nullptr},

    // Diagnostics
    // - function for the Manufacturer role
    { 3480, T::BinaryFunction,     2,    8,    8, Plain,  nullptr},
    // - temperature statistics (durations per temperature range)
    { 3481, T::Word32,             4,   12,    0, Plain,  nullptr},
    { 3483, T::Word32,             4,   12,    0, Plain,  nullptr},
    { 3485, T::Word32,             4,   12,    0, Plain,  nullptr},
    { 3487, T::Word32,             4,   12,    0, Plain,  nullptr},
    { 3489, T::Word32,             4,   12,    0, Plain,  nullptr},
    { 3491, T::Word32,             4,   12,    0, Plain,  nullptr},
    { 3493, T::Word32,             4,   12,    0, Plain,  nullptr},
    { 3495, T::Word32,             4,   12,    0, Plain,  nullptr},
    { 3505, T::Word32,             4,   12,    0, Plain,  nullptr},
    { 3507, T::Word32,             4,   12,    0, Plain,  nullptr},
    { 3509, T::Word32,             4,   12,    0, Plain,  nullptr},
    { 3511, T::Word32,             4,   12,    0, Plain,  nullptr},
    { 3513, T::Word32,             4,   12,    0, Plain,  nullptr},
    { 3515, T::Word32,             4,   12,    0, Plain,  nullptr},
    { 3517, T::Word32,             4,   12,    0, Plain,  nullptr},
    { 3519, T::Word32,             4,   12,    0, Plain,  nullptr},
    { 3521, T::Word32,             4,   12,    0, Plain,  nullptr},
    { 3523, T::Word32,             4,   12,    0, Plain,  nullptr},
    { 3525, T::Word32,             4,   12,    0, Plain,  nullptr},
    { 3527, T::Word32,             4,   12,    0, Plain,  nullptr},
    { 3529, T::Word32,             4,   12,    0, Plain,  nullptr},
    { 3531, T::Word32,             4,   12,    0, Plain,  nullptr},
    { 3533, T::Word32,             4,   12,    0, Plain,  nullptr},
    { 3535, T::Word32,             4,   12,    0, Plain,  nullptr},
    { 3537, T::Word32,             4,   12,    0, Plain,  nullptr},
    { 3539, T::Word32,             4,   12,    0, Plain,  nullptr},
    // - maximum and minimum device temperature
    { 3497, T::Float,              4,   12,    0, Plain,  nullptr},
    { 3499, T::Float,              4,   12,    0, Plain,  nullptr},
    // - AD sums of the UV and IR channels
    { 3550, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 3552, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 3554, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 3556, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    // - microcontroller selection
    { 3565, T::Unsigned16,         2, 1024, 1024, Plain,  nullptr},
    // - analog and signal diagnostics
    { 3626, T::Unsigned16,         2,   12,    0, Plain,  nullptr},
    { 3627, T::Unsigned16,         2,   12,    0, Plain,  nullptr},
    { 3628, T::Unsigned16,         2,   12,    0, Plain,  nullptr},
    { 3629, T::Unsigned16,         2,   12,    0, Plain,  nullptr},
    { 3630, T::Unsigned16,         2,   12,    0, Plain,  nullptr},
    { 3631, T::Unsigned16,         2,   12,    0, Plain,  nullptr},
    { 3632, T::Unsigned16,         2,   12,    0, Plain,  nullptr},
    { 3633, T::Unsigned16,         2,   12,    0, Plain,  nullptr},
    { 3634, T::Unsigned16,         2,   12,    0, Plain,  nullptr},
    { 3635, T::Unsigned16,         2,   12,    0, Plain,  nullptr},
    { 3636, T::Unsigned16,         2,   12,    0, Plain,  nullptr},
    { 3637, T::Unsigned16,         2,   12,    0, Plain,  nullptr},
    { 3638, T::Unsigned16,         2,   12,    0, Plain,  nullptr},
    { 3639, T::Unsigned16,         2,   12,    0, Plain,  nullptr},
    { 3640, T::Unsigned16,         2,   12,    0, Plain,  nullptr},
    { 3641, T::Unsigned16,         2,   12,    0, Plain,  nullptr},
    { 3642, T::Unsigned16,         2,   12,    0, Plain,  nullptr},
    { 3643, T::Unsigned16,         2,   12,    0, Plain,  nullptr},
    { 3644, T::Unsigned16,         2,   12,    0, Plain,  nullptr},
    // - warning information 1 to 20
    { 3645, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 3647, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 3649, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 3651, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 3653, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 3655, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 3657, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 3659, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 3661, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 3663, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 3665, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 3667, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 3669, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 3671, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 3673, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 3675, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 3677, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 3679, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 3681, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 3683, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    // - analog gain of the UV and IR channels
    { 3700, T::Unsigned16,         2,   12,    0, Plain,  nullptr},
    { 3701, T::Unsigned16,         2,   12,    0, Plain,  nullptr},
    // - bit sets for the Developer role
    { 3743, T::Binary64,           8, 1024, 1024, Plain,  nullptr},
    { 3747, T::Binary64,           8, 1024, 1024, Plain,  nullptr},
    // - internal communication counters
    { 3753, T::Unsigned32,         4, 1024,    0, Plain,  nullptr},
    { 3755, T::Unsigned32,         4, 1024,    0, Plain,  nullptr},
    { 3757, T::Unsigned32,         4, 1024,    0, Plain,  nullptr},
    { 3759, T::Unsigned32,         4, 1024,    0, Plain,  nullptr},
    { 3761, T::Unsigned32,         4, 1024,    0, Plain,  nullptr},
    { 3763, T::Unsigned32,         4, 1024,    0, Plain,  nullptr},
    { 3765, T::Unsigned32,         4, 1024,    0, Plain,  nullptr},
    { 3767, T::Unsigned32,         4, 1024,    0, Plain,  nullptr},
    // - sensor test periods
    { 3769, T::Unsigned16,         2,   12,    0, Plain,  nullptr},
    { 3770, T::Unsigned16,         2,   12,    0, Plain,  nullptr},
    // - sensor test amplitudes and thresholds
    { 3771, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 3773, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 3775, T::Unsigned32,         4,   12,    0, Plain,  nullptr},
    { 3777, T::Unsigned32,         4,   12,    0, Plain,  nullptr},

    // Security settings, sessions, users and audit log
    // - Bluetooth LE enabled
    { 6000, T::PredefinedString,   2,   46,   32, Plain,  nullptr},
    // - lock of the control elements
    { 6001, T::Binary16,           2,   46,   32, Plain,  nullptr},
    // - active roles and the anonymous roles of each interface
    { 6040, T::Binary32,           4,  110,    0, Plain,  nullptr},
    { 6042, T::Binary32,           4,  110,    0, Plain,  nullptr},
    { 6044, T::Binary32,           4,  110,    0, Plain,  nullptr},
    { 6046, T::Binary32,           4,  110,    0, Plain,  nullptr},
    { 6048, T::Binary32,           4,  110,    0, Plain,  nullptr},
    // - session status
    { 6050, T::Binary16,           2,  110,    0, Plain,  nullptr},
    // - roles of the logged-in user
    { 6070, T::Binary32,           4,   16,    0, Plain,  nullptr},
    // - authentication status of the logged-in user
    { 6072, T::Binary16,           2,   16,    0, Plain,  nullptr},
    // - use not documented
    { 6073, T::Unsigned32,         4,   16,    0, Plain,  nullptr},
    // - new password of the logged-in user
    { 6075, T::Utf8String,       258,    0,   16, Secret, nullptr},
    // - set own password
    { 6204, T::BinaryFunction,     2,   16,   16, Plain,  nullptr},
    // - password set status
    { 6205, T::PredefinedString,   2,   16,    0, Plain,  nullptr},
    // - authentication retry time frame
    { 6500, T::Unsigned32,         4,   32,   32, Plain,  nullptr},
    // - maximum authentications per time frame
    { 6502, T::Unsigned16,         2,   32,   32, Plain,  nullptr},
    // - password length
    { 6505, T::Unsigned16,         2,   48,   32, Plain,  nullptr},
    // - recovery PUK
    { 6506, T::Utf8String,       258,    8,    8, Secret, nullptr},
    // - start firmware update, start Bluetooth LE firmware update
    { 6635, T::BinaryFunction,     2,   44,   44, Plain,  nullptr},
    { 6646, T::BinaryFunction,     2,   44,   44, Plain,  nullptr},
    // - session inactivity time-out
    { 6636, T::Unsigned32,         4,   48,   32, Plain,  nullptr},
    // - pairing time-out
    { 6638, T::Unsigned32,         4,   32,   32, Plain,  nullptr},
    // - audit-log warning levels
    { 6640, T::Unsigned16,         2,   32,   32, Plain,  nullptr},
    { 6641, T::Unsigned16,         2,   32,   32, Plain,  nullptr},
    { 6642, T::Unsigned16,         2,   32,   32, Plain,  nullptr},
    // - reset retries of all interfaces
    { 6643, T::BinaryFunction,     2,   32,   32, Plain,  nullptr},
    // - reset pairing
    { 6644, T::BinaryFunction,     2,   46,   46, Plain,  nullptr},
    // - audit-log unread-entries warning
    { 6645, T::BinaryFunction,     2,    8,    8, Plain,  nullptr},
    // - names of token slots 0 to 7
    { 6700, T::Utf8String,        42,   32,    0, Plain,  nullptr},
    { 6721, T::Utf8String,        42,   32,    0, Plain,  nullptr},
    { 6742, T::Utf8String,        42,   32,    0, Plain,  nullptr},
    { 6763, T::Utf8String,        42,   32,    0, Plain,  nullptr},
    { 6784, T::Utf8String,        42,   32,    0, Plain,  nullptr},
    { 6805, T::Utf8String,        42,   32,    0, Plain,  nullptr},
    { 6826, T::Utf8String,        42,   32,    0, Plain,  nullptr},
    { 6847, T::Utf8String,        42,   32,    0, Plain,  nullptr},
    // - system account slot k: settings
    { 7500, T::Binary16,           2,   32,    0, Plain,  nullptr},
    { 7505, T::Binary16,           2,   32,    0, Plain,  nullptr},
    { 7510, T::Binary16,           2,   32,    0, Plain,  nullptr},
    { 7515, T::Binary16,           2,   32,    0, Plain,  nullptr},
    { 7520, T::Binary16,           2,   32,    0, Plain,  nullptr},
    { 7525, T::Binary16,           2,   32,    0, Plain,  nullptr},
    { 7530, T::Binary16,           2,   32,    0, Plain,  nullptr},
    { 7535, T::Binary16,           2,   32,    0, Plain,  nullptr},
    // - system account slot k: assigned token, assigned roles
    { 7501, T::Binary32,           4,   32,    0, Plain,  nullptr},
    { 7506, T::Binary32,           4,   32,    0, Plain,  nullptr},
    { 7511, T::Binary32,           4,   32,    0, Plain,  nullptr},
    { 7516, T::Binary32,           4,   32,    0, Plain,  nullptr},
    { 7521, T::Binary32,           4,   32,    0, Plain,  nullptr},
    { 7526, T::Binary32,           4,   32,    0, Plain,  nullptr},
    { 7531, T::Binary32,           4,   32,    0, Plain,  nullptr},
    { 7536, T::Binary32,           4,   32,    0, Plain,  nullptr},
    { 7503, T::Binary32,           4,   32,    0, Plain,  nullptr},
    { 7508, T::Binary32,           4,   32,    0, Plain,  nullptr},
    { 7513, T::Binary32,           4,   32,    0, Plain,  nullptr},
    { 7518, T::Binary32,           4,   32,    0, Plain,  nullptr},
    { 7523, T::Binary32,           4,   32,    0, Plain,  nullptr},
    { 7528, T::Binary32,           4,   32,    0, Plain,  nullptr},
    { 7533, T::Binary32,           4,   32,    0, Plain,  nullptr},
    { 7538, T::Binary32,           4,   32,    0, Plain,  nullptr},
    // - user account slot k: id
    { 7800, T::Utf8String,        82,   32,    0, Plain,  nullptr},
    { 7849, T::Utf8String,        82,   32,    0, Plain,  nullptr},
    { 7898, T::Utf8String,        82,   32,    0, Plain,  nullptr},
    { 7947, T::Utf8String,        82,   32,    0, Plain,  nullptr},
    { 7996, T::Utf8String,        82,   32,    0, Plain,  nullptr},
    { 8045, T::Utf8String,        82,   32,    0, Plain,  nullptr},
    { 8094, T::Utf8String,        82,   32,    0, Plain,  nullptr},
    { 8143, T::Utf8String,        82,   32,    0, Plain,  nullptr},
    // - user account slot k: settings, authentication status
    { 7841, T::Binary16,           2,   32,    0, Plain,  nullptr},
    { 7890, T::Binary16,           2,   32,    0, Plain,  nullptr},
    { 7939, T::Binary16,           2,   32,    0, Plain,  nullptr},
    { 7988, T::Binary16,           2,   32,    0, Plain,  nullptr},
    { 8037, T::Binary16,           2,   32,    0, Plain,  nullptr},
    { 8086, T::Binary16,           2,   32,    0, Plain,  nullptr},
    { 8135, T::Binary16,           2,   32,    0, Plain,  nullptr},
    { 8184, T::Binary16,           2,   32,    0, Plain,  nullptr},
    { 7842, T::Binary16,           2,   32,    0, Plain,  nullptr},
    { 7891, T::Binary16,           2,   32,    0, Plain,  nullptr},
    { 7940, T::Binary16,           2,   32,    0, Plain,  nullptr},
    { 7989, T::Binary16,           2,   32,    0, Plain,  nullptr},
    { 8038, T::Binary16,           2,   32,    0, Plain,  nullptr},
    { 8087, T::Binary16,           2,   32,    0, Plain,  nullptr},
    { 8136, T::Binary16,           2,   32,    0, Plain,  nullptr},
    { 8185, T::Binary16,           2,   32,    0, Plain,  nullptr},
    // - user account slot k: assigned tokens, assigned roles
    { 7845, T::Binary32,           4,   32,    0, Plain,  nullptr},
    { 7894, T::Binary32,           4,   32,    0, Plain,  nullptr},
    { 7943, T::Binary32,           4,   32,    0, Plain,  nullptr},
    { 7992, T::Binary32,           4,   32,    0, Plain,  nullptr},
    { 8041, T::Binary32,           4,   32,    0, Plain,  nullptr},
    { 8090, T::Binary32,           4,   32,    0, Plain,  nullptr},
    { 8139, T::Binary32,           4,   32,    0, Plain,  nullptr},
    { 8188, T::Binary32,           4,   32,    0, Plain,  nullptr},
    { 7847, T::Binary32,           4,   32,    0, Plain,  nullptr},
    { 7896, T::Binary32,           4,   32,    0, Plain,  nullptr},
    { 7945, T::Binary32,           4,   32,    0, Plain,  nullptr},
    { 7994, T::Binary32,           4,   32,    0, Plain,  nullptr},
    { 8043, T::Binary32,           4,   32,    0, Plain,  nullptr},
    { 8092, T::Binary32,           4,   32,    0, Plain,  nullptr},
    { 8141, T::Binary32,           4,   32,    0, Plain,  nullptr},
    { 8190, T::Binary32,           4,   32,    0, Plain,  nullptr},
    // - token name argument
    { 9600, T::Utf8String,        42,   32,   32, Plain,  nullptr},
    // - user account id argument
    { 9621, T::Utf8String,        82,   32,   32, Plain,  nullptr},
    // - token secret argument
    { 9662, T::Blob,              40,    0,   32, Secret, nullptr},
    // - password argument
    { 9682, T::Utf8String,       258,    0,   32, Secret, nullptr},
    // - assigned tokens and assigned roles arguments
    { 9811, T::Binary32,           4,   32,   32, Plain,  nullptr},
    { 9813, T::Binary32,           4,   32,   32, Plain,  nullptr},
    // - target slot of a management function
    { 9815, T::Unsigned16,         2,   32,   32, Plain,  nullptr},
    // - key argument of a management function
    { 9816, T::Blob,              16,    0,   32, Secret, nullptr},
    // - management function code
    { 9824, T::PredefinedString,   2,   32,   32, Plain,  nullptr},
    // - execute management function
    { 9825, T::BinaryFunction,     2,   32,   32, Plain,  nullptr},
    // - password request status, backup request status
    { 9826, T::PredefinedString,   2,   32,    0, Plain,  nullptr},
    { 9827, T::PredefinedString,   2,   32,    0, Plain,  nullptr},
    // - backup data of a management function
    { 9828, T::Blob,             512,   32,   32, Plain,  nullptr},
    // - audit-log iteration category and type
    {11000, T::PredefinedString,   2,   32,   32, Plain,  nullptr},
    {11001, T::PredefinedString,   2,   32,   32, Plain,  nullptr},
    // - start audit-log iteration, next entry
    {11002, T::BinaryFunction,     2,   32,   32, Plain,  nullptr},
    {11003, T::BinaryFunction,     2,   32,   32, Plain,  nullptr},
    // - audit-log entry event, entry status
    {11004, T::PredefinedString,   2,   32,    0, Plain,  nullptr},
    {11009, T::PredefinedString,   2,   32,    0, Plain,  nullptr},
    // - audit-log entry operating-time and UTC time stamps
    {11005, T::Unsigned32,         4,   32,    0, Plain,  nullptr},
    {11007, T::Unsigned32,         4,   32,    0, Plain,  nullptr},
    // - audit-log entry data
    {11010, T::Blob,             200,   32,    0, Plain,  nullptr},
};

// Sentinel stored in the index for every id that has no row. It is the largest uint16_t, 65535.
// The static_assert on the table size keeps every real row number below it, so a row number can
// never be mistaken for "no row". find() compares against this value, not zero, because row 0 is a
// real row: the first identity text, id 0.
constexpr uint16_t kNoRow = std::numeric_limits<uint16_t>::max();

// Finds the largest id in the table at compile time, because the index array needs a length known
// to the compiler. Ids do not grow row by row, so the last row cannot be used for this. The
// security rows near the end, for example, jump from 9828 to 11000, and earlier groups such as the
// outputs are listed out of id order. With the rows shown, the result is 11010, the audit-log
// entry data row.
constexpr uint16_t highestId()
{
    // Starts at 0, the smallest possible id. It is also the id of the first row, so the result is
    // right even if every other id were smaller, which cannot happen with unsigned ids.
    uint16_t highest = 0;
    // Keeps the running maximum over every row in table order. The conditional expression avoids
    // std::max so the loop needs nothing beyond basic constexpr evaluation. Example: after the
    // rows 0, 10, 20, 24 the maximum is 24, and later rows raise it step by step until the last
    // audit-log row gives 11010.
    for (const Record& record : kTable)
        highest = record.id > highest ? record.id : highest;
    // The result feeds kIdCount directly. Adding a row with a larger id therefore lengthens the
    // index automatically and needs no other edit.
    return highest;
}

// Number of index slots: one per possible id from 0 to the highest, 11011 with the current rows.
// The highest id is widened to size_t before adding one. If an id of 65535 were ever listed, the
// sum would then be 65536 instead of wrapping around to 0 in 16-bit arithmetic. The index costs
// two bytes per slot whether the id exists or not, so a single very large id would grow it for
// every id below.
constexpr size_t kIdCount = size_t{highestId()} + 1;

// Row of each id, so that a lookup is one array access.
constexpr std::array<uint16_t, kIdCount> kRowOfId = [] {
    // Value-initialisation sets every slot to 0, which on its own would mean row 0. Every slot is
    // therefore overwritten on the next line before any row is entered. The lambda is called
    // immediately so the whole array can be built inside one constant expression and stored as
    // read-only data.
    std::array<uint16_t, kIdCount> rows{};
    // Marks every id as absent first. Without this, each id that has no row, for example id 1,
    // would point at row 0 and find() would return the manufacturer name row for it.
    rows.fill(kNoRow);
    // Writes each row's position into the slot of its id, in table order. If an id appeared twice,
    // the later row would silently overwrite the earlier one here. That is exactly the case
    // eachIdOnce() looks for below. The cast to uint16_t cannot cut a row number short, because
    // the table is asserted to have fewer rows than kNoRow.
    for (size_t row = 0; row < std::size(kTable); ++row)
        rows[kTable[row].id] = static_cast<uint16_t>(row);
    // Returns the finished index by value into the constexpr variable. After this, slot k holds
    // either a row number below the table size or kNoRow, and nothing changes it at run time.
    return rows;
}();

// Proves at compile time that no id is listed twice. The check does not compare rows pairwise; it
// relies on how the index was filled. For a duplicated id, only the last row that has it survives
// in the index. Example: if rows 5 and 9 both had id 900, slot 900 would hold 9, and the test for
// row 5 would see 9 instead of 5 and fail. Because the table is not sorted, duplicates need not be
// neighbours, and this check does not care about order.
constexpr bool eachIdOnce()
{
    // Visits every row, so a duplicate is found wherever it sits in the table.
    for (size_t row = 0; row < std::size(kTable); ++row) {
        // Each row must find its own position in its id's slot. A row whose slot names another row
        // lost its entry to a later row with the same id.
        if (kRowOfId[kTable[row].id] != row)
            return false;
    }
    // Reached only when every row maps back to itself. Together with the fill step, this means the
    // index and the table describe the same set of ids, one row each.
    return true;
}

// Checks every row against the size rules of NetworkObject. A row may not have the Invalid type or
// a size of 0. Types whose size fixedSize() fixes must use exactly that size. Texts and blobs, for
// which fixedSize() gives no value, only need a nonzero size. Examples: a Float row with size 4
// passes, but with size 2 it fails; an Ascii row with size 20 or a Blob row with size 512 passes;
// an Ascii row with size 0 fails.
constexpr bool sizesMatchTypes()
{
    // Runs over all rows, so one wrong row anywhere makes the whole check false and fails the
    // static_assert below.
    for (const Record& record : kTable) {
        // Uses the same fixedSize() that NetworkObject uses, so table sizes and object sizes
        // cannot follow different rules for a fixed-size type.
        const auto fixed = NetworkObject::fixedSize(record.type);
        // The three conditions are joined so that the first true one rejects the row. *fixed is
        // read only when fixed holds a value, because the && stops for texts, blobs and Invalid.
        // Invalid is also rejected on its own terms, since fixedSize() gives no size for it and it
        // would otherwise pass with any nonzero size.
        if (record.type == T::Invalid || record.size == 0 || (fixed && *fixed != record.size))
            return false;
    }
    // True only when every row passed all three tests. A new row with a type and a size that do
    // not match therefore stops the build instead of making objects of the wrong length.
    return true;
}

// Keeps the row count below kNoRow. Every row number then fits in uint16_t when the index is
// filled, and no real row number can equal the sentinel. A table with 65535 or more rows would not
// build.
static_assert(std::size(kTable) < kNoRow);
// Fails the build when eachIdOnce() finds an id in two rows. The message names the kind of fault
// but not the id, so a failing build needs the table to be searched for the repeated id.
static_assert(eachIdOnce(), "an id is listed twice");
// Fails the build when sizesMatchTypes() rejects a row: an Invalid type, a zero size, or a size
// other than the one the display type fixes.
static_assert(sizesMatchTypes(), "a size differs from the size its display type fixes");

} // namespace

// Gives the table row for an id, or nullptr when the table has none. Any uint16_t value is
// accepted, including ids far above the highest listed one. The returned pointer points into the
// constant table, which lives for the whole program. Callers do not own it, must not free it, and
// may keep it as long as they like. A lookup is two comparisons and two array reads, whatever the
// id.
const Record* find(uint16_t id)
{
    // The range test must come first: the index has only 11011 slots, so an id such as 12000 would
    // read past its end if the slot were tested first. An id in range can still be absent; for
    // example id 1 lies in range, its slot holds kNoRow, and the result is nullptr.
    if (id >= kIdCount || kRowOfId[id] == kNoRow)
        return nullptr;
    // Reads the slot a second time to get the row number and returns that row's address. Example:
    // id 0 gives row 0, the 20-byte Ascii identity text; id 2080 gives the Current output range
    // row, whatever its position in the table.
    return &kTable[kRowOfId[id]];
}

} // namespace Vexa::ObjectTable
