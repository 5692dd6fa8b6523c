/*
 * Cuts one grid cell out of the held picture, checking the index before the picture.
 */
#include "lessons/pictureclip.h"

#include "base/failure.h"

QImage PictureClip::graphicCell(int index) const
{
    if (index < 0 || index >= m_rows * m_columns)
        throw Failure::invalidPropertyValue();
    const int cellWidth = m_picture.width() / m_columns;
    // Leftover pixel rows belong to no cell: a height of 605 in 6 rows gives 100.
    const int cellHeight = m_picture.height() / m_rows;
    if (m_picture.isNull() || cellWidth < 1 || cellHeight < 1)
        throw Failure::invalidPicture();
    return m_picture.copy((index % m_columns) * cellWidth, (index / m_columns) * cellHeight,
                          cellWidth, cellHeight);
}
