#pragma once

#include <QImage>

// Holds a picture and hands out the cells of a grid laid over it: `rows` equal bands from top to
// bottom, `columns` from left to right, whatever the picture's size. The lesson window keeps its
// lesson strip here and takes each step as a cell.
class PictureClip
{
public:
    PictureClip(int rows, int columns) : m_rows(rows), m_columns(columns) {}

    void setPicture(const QImage &picture) { m_picture = picture; }
    const QImage &picture() const { return m_picture; }
    bool isEmpty() const { return m_picture.isNull(); }
    int rows() const { return m_rows; }
    int columns() const { return m_columns; }

    // Cells count row by row from 0. Throws Failure::invalidPicture() without a picture or with
    // cells of no size, Failure::invalidPropertyValue() for an index outside the grid.
    QImage graphicCell(int index) const;

private:
    QImage m_picture;
    int m_rows;
    int m_columns;
};
